#include "controls/anal_geometry.h"

#include <QRect>
#include <QVarLengthArray>
#include <algorithm>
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

QRegion NeedleRegion(const AnalGeometry& g, QPoint tip, int pad) {
    const int bandHeight = std::max(4, g.s / 40);
    const int top = tip.y() - pad;
    // A reading beyond the scale ends in the band; the pivot lies far below its top edge.
    if (top >= g.ys) return {};
    // x of the needle at height y, for y between the tip and the pivot (which meet only on a
    // meter a few pixels small)
    const int low = std::min(tip.y(), g.cy);
    const double rise = std::max(1, g.cy - tip.y());
    const auto xAt = [&](int y) {
        return g.cx + (tip.x() - g.cx) * (g.cy - std::clamp(y, low, g.cy)) / rise;
    };
    QVarLengthArray<QRect, 32> bands;
    for (int bottom = g.ys; bottom > top; bottom -= bandHeight) {
        const int y0 = bottom - bandHeight;
        const double a = xAt(y0);
        const double b = xAt(bottom);
        const QRect band(QPoint(static_cast<int>(std::floor(std::min(a, b))) - pad, y0),
                         QPoint(static_cast<int>(std::ceil(std::max(a, b))) + pad, bottom - 1));
        bands.push_back(band);
    }
    // Top to bottom, as a region keeps its rectangles; bands of equal width merge, as a region
    // made by uniting them would have them.
    std::reverse(bands.begin(), bands.end());
    QVarLengthArray<QRect, 32> merged;
    for (const QRect& band : bands) {
        if (!merged.isEmpty() && merged.back().left() == band.left() &&
            merged.back().right() == band.right())
            merged.back().setBottom(band.bottom());
        else
            merged.push_back(band);
    }
    QRegion region;
    region.setRects(merged.constData(), static_cast<int>(merged.size()));
    return region;
}

} // namespace controls
