#include "toggle_box.h"

#include "system_colors.h"

#include "controls/accessible_face.h"
#include "controls/focus_frame.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace app {
namespace {

// A screen reader's press and toggle click the output, as the mouse and Space do: the click
// writes the outputs, a bare toggle would be undone by the next poll.
class ToggleBoxAccessible : public QAccessibleWidget {
public:
    explicit ToggleBoxAccessible(ToggleBox* box) : QAccessibleWidget(box, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Box()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() || name == toggleAction())
            Box()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    ToggleBox* Box() const { return static_cast<ToggleBox*>(widget()); }
};

} // namespace

ToggleBox::ToggleBox(const QString& caption, int tag, QWidget* parent)
    : QPushButton(caption, parent), tag_(tag) {
    controls::InstallAccessibleFace<ToggleBoxAccessible, ToggleBox>();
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
        const QColor colour = litFace ? DownCaptionColor() : palette().color(QPalette::Highlight);
        controls::DrawFrameInside(p, face.adjusted(2, 2, -2, -2),
                                  QPen(colour, controls::FocusPenWidth(*this)));
    }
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
