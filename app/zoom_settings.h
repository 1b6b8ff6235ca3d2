#pragma once
// The window's zoom, kept for the next start in the user's settings (fenster.ini in the
// desktop's configuration folder for Trovela, ~/.config/trovela/ by default).
#include <QString>

namespace app {

constexpr int kZoomMinimum = 100;
constexpr int kZoomMaximum = 300;

QString ZoomSettingsPath();
// The stored zoom in percent, kZoomMinimum when none is stored or it is out of range.
int LoadZoomPercent();
void SaveZoomPercent(int percent);
// A zoom asked for on the command line ("150" or "150%"); 0 when it is no number in range.
int ParseZoomPercent(const QString& text);

} // namespace app
