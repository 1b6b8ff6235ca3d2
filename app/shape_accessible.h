#pragma once
// Lamps as a screen reader meets them: a lamp that stands for a switch is a toggle button, a
// plain one an indicator; either way "on" is the checked state.

namespace app {

// Registers the shapes' accessible face with Qt; the first shape built calls it.
void InstallShapeAccessible();

} // namespace app
