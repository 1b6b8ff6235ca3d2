/*
 * Lays out the meter in whole pixels from its size and places points on its arc.
 */
#include "controls/anal_geometry.h"

#include <cmath>
#include <numbers>

namespace controls {

AnalGeometry ComputeAnalGeometry(int width, int height) {
    AnalGeometry g;
    g.s = (width + height) / 2;
    g.ys = (5 * g.s) / 10;
    g.cx = width / 2;
    g.cy = g.s - (g.s - g.ys) / 2;
    // At 190 x 145, s is 167 and ys 83, so cy is 125 and r is 42 - 150 = -108.
    g.r = g.s - g.cy - (9 * g.s) / 10;
    return g;
}

QPoint AnalPoint(const AnalGeometry& g, double degrees, double f) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {g.cx + static_cast<int>(std::lround(std::cos(a) * g.r * f)),
            g.cy + static_cast<int>(std::lround(std::sin(a) * g.r * f))};
}

} // namespace controls
