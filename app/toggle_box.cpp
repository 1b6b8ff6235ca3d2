#include "toggle_box.h"

#include "system_colors.h"

#include "controls/focus_frame.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace app {

ToggleBox::ToggleBox(const QString& caption, int tag, QWidget* parent)
    : QPushButton(caption, parent), tag_(tag) {
    setCheckable(true);
}

QColor ToggleBox::DownCaptionColor() const {
    return ReadableOn(GradientActiveCaption(),
                      lit_ ? LitFaceColor() : PressedButtonFace(palette()));
}

QColor ToggleBox::LitFaceColor() const {
    // Dark enough that the caption turns light on it, and well apart from the up face.
    return StandingApart(Highlight(), QApplication::palette(this).color(QPalette::Button), 4.5);
}

void ToggleBox::SetLitFace(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    FollowCaptionColor();
    update();
}

void ToggleBox::paintEvent(QPaintEvent* event) {
    const bool litFace = lit_ && isChecked();
    if (!litFace) QPushButton::paintEvent(event);
    QPainter p(this);
    const QRect face = rect().adjusted(1, 1, -1, -1);
    if (litFace) {
        p.fillRect(face, LitFaceColor());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(face.adjusted(0, 0, -1, -1));
        p.setPen(DownCaptionColor());
        style()->drawItemText(&p, face, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), true,
                              text(), QPalette::NoRole);
    }
    // Wider than the style's frame, and on the lit face in the caption's colour: the highlight
    // colour is lost there.
    if (hasFocus()) {
        const int width = controls::FocusPenWidth(*this);
        p.setPen(QPen(litFace ? DownCaptionColor() : palette().color(QPalette::Highlight), width));
        p.setBrush(Qt::NoBrush);
        p.drawRect(face.adjusted(2 + width / 2, 2 + width / 2, -2 - (width + 1) / 2,
                                 -2 - (width + 1) / 2));
    }
}

void ToggleBox::FollowCaptionColor() {
    const QColor text =
        isChecked() ? DownCaptionColor() : QApplication::palette(this).color(QPalette::ButtonText);
    // A palette set to what it is still repaints the button.
    if (palette().color(QPalette::ButtonText) == text) return;
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, text);
    setPalette(p);
}

} // namespace app
