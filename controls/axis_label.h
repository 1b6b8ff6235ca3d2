#pragma once

#include <string>

namespace controls {

// Axis numbers: fixed point with '.' whatever the locale, d decimals, padded on the left with
// blanks to `width` characters.
std::string FormatAxisLabel(double v, int decimals, int width);

// Decimals of a linear axis from its minimum and step: whole steps need none, otherwise the
// magnitude of the minimum decides.
int LinearAxisDecimals(double min, double step);

// Decimals of a logarithmic axis: enough for a minimum below 1.
int LogAxisDecimals(double min);

} // namespace controls
