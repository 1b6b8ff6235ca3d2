#include "controls/marker.h"

#include <array>

namespace controls {

namespace {

struct Segment {
    int x1, y1, x2, y2; // in units of the half-size m, except for the dot
};

// Each segment is one two-point polyline, so in XOR mode a shared corner is toggled twice.
void DrawSegments(QPainter& p, QPoint at, int m, std::initializer_list<Segment> segments) {
    for (const Segment& s : segments) {
        const std::array<QPoint, 2> line{QPoint(at.x() + s.x1 * m, at.y() + s.y1 * m),
                                         QPoint(at.x() + s.x2 * m, at.y() + s.y2 * m)};
        p.drawPolyline(line.data(), 2);
    }
}

} // namespace

void DrawMarkerShapes(QPainter& p, QPoint at, int m, TMarkerOptions shapes) {
    if (shapes.Contains(mtKreis)) p.drawEllipse(at, m, m);
    if (shapes.Contains(mtKreuz)) DrawSegments(p, at, m, {{-1, -1, 1, 1}, {1, -1, -1, 1}});
    if (shapes.Contains(mtRaute))
        DrawSegments(p, at, m, {{0, -1, 1, 0}, {1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}});
    if (shapes.Contains(mtKasten))
        DrawSegments(p, at, m, {{-1, -1, 1, -1}, {1, -1, 1, 1}, {1, 1, -1, 1}, {-1, 1, -1, -1}});
    if (shapes.Contains(mtDelta))
        DrawSegments(p, at, m, {{0, -1, 1, 1}, {1, 1, -1, 1}, {-1, 1, 0, -1}});
    if (shapes.Contains(mtPunkt)) {
        const std::array<QPoint, 2> dot{at, at + QPoint(1, 1)};
        p.drawPolyline(dot.data(), 2);
    }
    if (shapes.Contains(mtPlus)) DrawSegments(p, at, m, {{-1, 0, 1, 0}, {0, -1, 0, 1}});
}

} // namespace controls
