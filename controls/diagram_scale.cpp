#include "controls/diagram_scale.h"

#include <algorithm>
#include <cmath>

namespace controls {

namespace {
// Far beyond any screen, small enough that QPainter's fixed-point coordinates cannot overflow.
constexpr double kFarOutside = 1.0e6;
} // namespace

double AxisFraction(const AxisRange& axis, bool log, double v) {
    if (log) return std::log10(v / axis.min) / std::log10(axis.max / axis.min);
    return (v - axis.min) / (axis.max - axis.min);
}

int PixelOffset(int extent, double fraction) {
    // An empty plot (before the first paint) puts every point on its corner.
    if (extent == 0) return 0;
    const double offset = extent * fraction;
    if (std::isnan(offset)) return static_cast<int>(-kFarOutside);
    return static_cast<int>(std::lround(std::clamp(offset, -kFarOutside, kFarOutside)));
}

} // namespace controls
