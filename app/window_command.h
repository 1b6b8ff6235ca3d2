#pragma once
// The window's front door: opens the main window. argc/argv go to QApplication; a program named
// on the command line is loaded.

namespace app {

int WindowCommand(int argc, char** argv);

} // namespace app
