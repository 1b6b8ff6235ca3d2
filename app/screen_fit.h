#pragma once
// A top-level window that lies wholly on its screen: at a high scale factor or on a small
// screen the initial size can exceed what the screen offers, and centring it then pushes the
// title bar above the screen.
class QWidget;

namespace app {

// Shrinks the window to the screen's available area (title bar and frame included, estimated
// while the window manager has not framed it yet) and moves it so that all of it is inside,
// centred where there is room.
void FitOnScreen(QWidget* window);

} // namespace app
