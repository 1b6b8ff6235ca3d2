#pragma once
// The few system colours the panels name, taken from the application palette so they follow
// the desktop theme.
#include <QColor>

class QPalette;

namespace app {

// A light variant of the highlight colour: down toggles, the heartbeat's bright phase.
QColor GradientActiveCaption();
// Disabled text: the heartbeat's dark phase.
QColor GrayText();
// Ordinary window text: needles while "&Rote Nadel" is off.
QColor MenuText();
QColor Highlight();

// The face of a pressed or checked push button as the desktop style draws it (a little darker
// than the button colour).
QColor PressedButtonFace(const QPalette& palette);

// Contrast ratio of two colours as the accessibility guidelines define it, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// The colour itself, or the same hue made darker (on a light background) or lighter (on a
// dark one) until a text in it reads against the background (contrast 4.5 : 1 and a margin
// for the gradients of button faces).
QColor ReadableOn(const QColor& text, const QColor& background);
// The colour itself, or the same hue moved in lightness away from the background until the two
// reach the given contrast ratio.
QColor StandingApart(const QColor& color, const QColor& background, double contrast);

} // namespace app
