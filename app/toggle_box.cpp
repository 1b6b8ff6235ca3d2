/*
 * Gives a checkable button a caption colour that follows its checked state whenever
 * FollowCaptionColor is called.
 */
#include "toggle_box.h"

#include "system_colors.h"

#include <QApplication>

namespace app {

ToggleBox::ToggleBox(const QString& caption, int tag, QWidget* parent)
    : QPushButton(caption, parent), tag_(tag) {
    setCheckable(true);
}

QColor ToggleBox::DownCaptionColor() const {
    return ReadableOn(GradientActiveCaption(), PressedButtonFace(palette()));
}

void ToggleBox::FollowCaptionColor() {
    // The up colour comes from the application palette, since the button's own may still hold the
    // down colour set below.
    const QColor text =
        isChecked() ? DownCaptionColor() : QApplication::palette(this).color(QPalette::ButtonText);
    // A palette set to what it is still repaints the button.
    if (palette().color(QPalette::ButtonText) == text) return;
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, text);
    setPalette(p);
}

} // namespace app
