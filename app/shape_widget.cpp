#include "shape_widget.h"

#include <QPainter>

namespace app {

ShapeWidget::ShapeWidget(Form form, int tag, QWidget* parent)
    : QWidget(parent), form_(form), tag_(tag) {}

void ShapeWidget::SetBrushColor(const QColor& color) {
    if (color == brush_) return;
    brush_ = color;
    update();
}

QSize ShapeWidget::sizeHint() const {
    return form_ == Form::Circle ? QSize(20, 20) : QSize(40, 6);
}

void ShapeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(brush_);
    if (form_ == Form::Circle) {
        const int d = qMin(width(), height()) - 2;
        const QRect circle((width() - d) / 2, (height() - d) / 2, d, d);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(circle);
    } else {
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace app
