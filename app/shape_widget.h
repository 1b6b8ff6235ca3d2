#pragma once
// A lamp or the heartbeat bar: a filled shape whose brush colour carries the state.
#include <QColor>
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

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Form form_;
    int tag_;
    QColor brush_{128, 128, 128};
};

} // namespace app
