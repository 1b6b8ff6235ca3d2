#pragma once

#include <QPoint>
#include <QRegion>

namespace controls {

// Layout of the needle meter, derived from its size alone.
struct AnalGeometry {
    int s = 0;  // (W + H) div 2, the size everything else scales with
    int ys = 0; // border between the scale area and the value band
    int cx = 0; // needle pivot
    int cy = 0;
    int r = 0; // signed radius; negative, so that the scale lies above the pivot
};

AnalGeometry ComputeAnalGeometry(int width, int height);

// The point at angle `degrees` and `f` times the radius; 45 is the left end of the scale, 135
// the right end.
QPoint AnalPoint(const AnalGeometry& g, double degrees, double f);

// Where a needle from the pivot to tip shows, pad pixels around it, above the value band (which
// hides the rest). Made of horizontal bands on a grid fixed by the size alone, one rectangle
// each: the regions of two readings then unite band by band into few rectangles, where a chain
// of boxes along each needle would cut each other into many.
QRegion NeedleRegion(const AnalGeometry& g, QPoint tip, int pad);

} // namespace controls
