#pragma once
// Qt's raster engine shares any fill or blit of 96 rows or more out to its thread pool. For the
// few small pieces that a poll repaints, waking the pool costs more than the work, and it wakes
// twenty times a second; drawn in strips of fewer rows, the pieces stay on the GUI thread.
#include <QRect>
#include <algorithm>

namespace controls {

constexpr int kStripDeviceRows = 64;

// Calls draw(strip) for horizontal strips of `area` (logical pixels), each at most
// kStripDeviceRows device rows high.
template <typename Draw>
void InStrips(const QRect& area, qreal dpr, Draw draw) {
    const int rows = std::max(1, static_cast<int>(kStripDeviceRows / dpr));
    for (int top = area.top(); top <= area.bottom(); top += rows)
        draw(QRect(area.left(), top, area.width(), std::min(rows, area.bottom() + 1 - top)));
}

} // namespace controls
