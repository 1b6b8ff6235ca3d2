#include "system_colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace app {

QColor GradientActiveCaption() {
    const QColor highlight = Highlight();
    // Half way to white keeps the hue of the theme and stays readable on a button face.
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

} // namespace app
