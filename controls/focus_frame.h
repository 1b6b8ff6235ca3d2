#pragma once
// The keyboard focus must be seen from the back of a classroom: the frames that the window's
// own controls draw for it are at least two pixels wide and grow with the control's font.
#include <QFontInfo>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace controls {

inline int FocusPenWidth(const QWidget& control) {
    return std::max(2, static_cast<int>(std::lround(QFontInfo(control.font()).pixelSize() / 6.0)));
}

// Draws a frame in pen that lies wholly inside area, whatever the pen's width.
inline void DrawFrameInside(QPainter& painter, const QRect& area, const QPen& pen) {
    const int width = pen.width();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(width / 2, width / 2, -(width + 1) / 2, -(width + 1) / 2));
}

} // namespace controls
