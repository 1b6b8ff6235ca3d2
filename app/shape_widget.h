#pragma once
// A lamp or the heartbeat bar: a filled shape whose brush colour carries the state. A lamp
// that stands for a switch can be made clickable: then the mouse, Space and Return press it.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QWidget>

namespace app {

class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    enum class Form { Circle, Rectangle };

    ShapeWidget(Form form, int tag, QWidget* parent = nullptr);

    QColor BrushColor() const { return brush_; }
    void SetBrushColor(const QColor& color);
    int Tag() const { return tag_; }
    Form Shape() const { return form_; }
    // Whether the shape shows "on" (a lit lamp); screen readers read it as the checked state.
    void SetLit(bool lit);
    bool Lit() const { return lit_; }

    // A clickable shape takes the keyboard focus and shows it with a frame; a plain one
    // neither takes the focus nor answers clicks.
    void SetClickable(bool clickable);
    bool Clickable() const { return clickable_; }

    // How much larger than its reference size the shape asks to be; 1 at the default window.
    void SetGrowth(double growth);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Draw(QPainter& painter) const;

    Form form_;
    int tag_;
    QColor brush_{128, 128, 128};
    bool clickable_ = false;
    double growth_ = 1.0;
    bool lit_ = false;
    QHash<QString, QImage> looks_; // by colour, focus and palette, for looksSize_
    QSize looksSize_;
};

} // namespace app
