#pragma once
// The two key states the system asks about at the moment of an action.
#include <functional>

namespace ui {

// True while a Ctrl key is held: the toolkit's key state unless a source was set.
bool CtrlKeyDown();
void SetCtrlKeySource(std::function<bool()> source); // empty restores the toolkit's state

// The right Shift key alone; the window tracks it from its key events (native key code).
bool RightShiftDown();
void SetRightShiftDown(bool down);

} // namespace ui
