#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace controls {

// The layouts of both controls place a text by the top-left corner of its cell, while QPainter
// places it by its baseline.
inline void TextOut(QPainter& painter, int x, int y, const QString& text) {
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

} // namespace controls
