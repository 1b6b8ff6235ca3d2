/*
 * Reads theme colours from the application palette on each call, so nothing here goes stale when
 * the theme changes, and shifts colours in lightness until they contrast enough with a background.
 * ReadableOn is StandingApart with a fixed target, and both rest on ContrastRatio.
 */
#include "system_colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr double kReadableContrast = 5.0;

double Linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

} // namespace

// Each channel is averaged with 255, rounding down: 48 becomes 151, and 255 stays.
QColor GradientActiveCaption() {
    const QColor highlight = Highlight();
    // Half way to white keeps the hue of the theme.
    return QColor((highlight.red() + 255) / 2, (highlight.green() + 255) / 2,
                  (highlight.blue() + 255) / 2);
}

QColor GrayText() {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

QColor MenuText() {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

QColor Highlight() {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

QColor PressedButtonFace(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Button).darker(110);
}

// The order of the arguments does not matter. Black and white give 1.05 / 0.05 = 21.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& text, const QColor& background) {
    return StandingApart(text, background, kReadableContrast);
}

QColor StandingApart(const QColor& color, const QColor& background, double contrast) {
    // Near 0.18 black and white contrast about equally with the background, roughly 4.6 : 1, so
    // each side of it moves towards the end with more room.
    const bool darken = Luminance(background) > 0.18;
    QColor c = color.toHsl();
    // Steps of 5 cross the whole 0 to 255 range in 51 rounds, so a contrast out of reach ends at
    // black or white.
    for (int step = 0; step < 100 && ContrastRatio(c, background) < contrast; ++step) {
        const int lightness = std::clamp(c.lightness() + (darken ? -5 : 5), 0, 255);
        c.setHsl(c.hslHue(), c.hslSaturation(), lightness);
    }
    return c.toRgb();
}

} // namespace app
