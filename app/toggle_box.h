#pragma once
// An output toggle: a checkable button that carries its bit value as tag.
#include <QPushButton>

namespace app {

class ToggleBox : public QPushButton {
    Q_OBJECT
public:
    ToggleBox(const QString& caption, int tag, QWidget* parent = nullptr);
    int Tag() const { return tag_; }

    // Caption in a highlight colour while down, the button's own colour while up.
    void FollowCaptionColor();
    // The caption colour of a down toggle: the light highlight variant, moved in lightness as
    // far as needed to read against the pressed face.
    QColor DownCaptionColor() const;

    // A lit face: a down toggle is filled in a strong colour that stands apart from the up
    // face at a glance (contrast at least 3 : 1), for a window grown onto a projector.
    void SetLitFace(bool lit);
    bool LitFace() const { return lit_; }
    QColor LitFaceColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int tag_;
    bool lit_ = false;
};

} // namespace app
