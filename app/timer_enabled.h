#pragma once
// The window's timers are switched like the toolkit's: enabling a running timer does not
// restart its interval.
#include <QTimer>

namespace app {

inline void SetTimerEnabled(QTimer* timer, bool enabled) {
    if (enabled && !timer->isActive()) timer->start();
    if (!enabled) timer->stop();
}

} // namespace app
