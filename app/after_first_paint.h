#pragma once
// Work that the user need not wait for, done once the window has shown its first pixels.

#include <functional>

class QWidget;

namespace app {

// Runs `work` once, in the event-loop round after `window` painted for the first time (the
// pixels are on their way to the screen by then). Nothing runs if the window goes first.
void AfterFirstPaint(QWidget* window, std::function<void()> work);

} // namespace app
