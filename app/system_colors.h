#pragma once
// The few system colours the panels name, taken from the application palette so they follow
// the desktop theme.
#include <QColor>

namespace app {

// A light variant of the highlight colour: down toggles, the heartbeat's bright phase.
QColor GradientActiveCaption();
// Disabled text: the heartbeat's dark phase.
QColor GrayText();
// Ordinary window text: needles while "&Rote Nadel" is off.
QColor MenuText();
QColor Highlight();

} // namespace app
