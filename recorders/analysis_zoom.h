#pragma once
// The time axis of a zoomed range: widened to whole divisions of 1, 2 or 5 × 10^k, about ten
// of them, and coarse enough that the diagram's labels (their decimals follow from the axis'
// minimum and step) all differ.

namespace recorders {

struct ZoomAxis {
    double min, max, div;
};

// from < to.
ZoomAxis ZoomAxisFor(double from, double to);

} // namespace recorders
