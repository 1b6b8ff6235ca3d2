#pragma once
// The keyboard focus must be seen from the back of a classroom: the frames that the window's
// own controls draw for it are at least two pixels wide and grow with the control's font.
#include <QFontInfo>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace controls {

inline int FocusPenWidth(const QWidget& control) {
    return std::max(2, static_cast<int>(std::lround(QFontInfo(control.font()).pixelSize() / 6.0)));
}

} // namespace controls
