#include "toggle_box.h"

#include "system_colors.h"

#include <QApplication>

namespace app {

ToggleBox::ToggleBox(const QString& caption, int tag, QWidget* parent)
    : QPushButton(caption, parent), tag_(tag) {
    setCheckable(true);
}

void ToggleBox::FollowCaptionColor() {
    QPalette p = palette();
    const QColor text = isChecked() ? GradientActiveCaption()
                                    : QApplication::palette(this).color(QPalette::ButtonText);
    p.setColor(QPalette::ButtonText, text);
    setPalette(p);
}

} // namespace app
