#include "shape_widget.h"

#include "shape_accessible.h"

#include "controls/focus_frame.h"
#include "controls/strips.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace app {

ShapeWidget::ShapeWidget(Form form, int tag, QWidget* parent)
    : QWidget(parent), form_(form), tag_(tag) {
    InstallShapeAccessible();
    // The shape paints its own background: a lamp that changes must not make every container
    // behind it, up to the tab widget, paint again.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShapeWidget::SetLit(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ShapeWidget::SetBrushColor(const QColor& color) {
    if (color == brush_) return;
    brush_ = color;
    update();
}

void ShapeWidget::SetClickable(bool clickable) {
    if (clickable == clickable_) return;
    clickable_ = clickable;
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // A focused shape that stops being clickable would keep the keyboard and its frame.
    if (!clickable && hasFocus()) clearFocus();
}

void ShapeWidget::SetGrowth(double growth) {
    if (growth == growth_) return;
    growth_ = growth;
    updateGeometry();
}

QSize ShapeWidget::sizeHint() const {
    const QSize base = form_ == Form::Circle ? QSize(20, 20) : QSize(40, 6);
    return growth_ > 1.0 ? base * growth_ : base;
}

// Grown, the shape keeps its size: a lamp read from the back of a room must not shrink to fit.
QSize ShapeWidget::minimumSizeHint() const {
    return growth_ > 1.0 ? sizeHint() : QWidget::minimumSizeHint();
}

void ShapeWidget::Draw(QPainter& painter) const {
    painter.fillRect(rect(), palette().color(backgroundRole()));
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(brush_);
    const int d = qMin(width(), height()) - 2;
    const QRect circle((width() - d) / 2, (height() - d) / 2, d, d);
    if (form_ == Form::Circle) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(circle);
    } else {
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // A frame round the shape, never over it: the style's focus frame tints what it covers,
    // and a lamp must show its colour exactly.
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QRect frame = form_ == Form::Circle ? circle.adjusted(-1, -1, 1, 1) : rect();
        controls::DrawFrameInside(
            painter, frame,
            QPen(palette().color(QPalette::Highlight), controls::FocusPenWidth(*this)));
    }
}

// A lamp switches between a few looks many times a second; each is drawn once per size (an
// antialiased circle costs more than a copy) and copied in strips that keep the raster engine
// off its thread pool.
void ShapeWidget::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    const QSize device = size() * dpr;
    if (looksSize_ != device) {
        looks_.clear();
        looksSize_ = device;
    }
    const QString key = QString::number(brush_.rgba()) + (hasFocus() ? "f" : "") +
                        QString::number(palette().cacheKey());
    auto look = looks_.find(key);
    if (look == looks_.end()) {
        QImage image(device, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        QPainter p(&image);
        Draw(p);
        p.end();
        look = looks_.insert(key, image);
    }
    QPainter painter(this);
    controls::InStrips(rect(), dpr, [&](const QRect& strip) {
        painter.drawImage(
            QRectF(strip), *look,
            QRectF(strip.x() * dpr, strip.y() * dpr, strip.width() * dpr, strip.height() * dpr));
    });
}

void ShapeWidget::mousePressEvent(QMouseEvent* event) {
    if (clickable_ && event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

// As a button: the click counts where the button is released over the shape.
void ShapeWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (clickable_ && event->button() == Qt::LeftButton) {
        event->accept();
        if (rect().contains(event->position().toPoint())) emit Clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// A held key would flip the switch at the repeat rate; one press is one click.
void ShapeWidget::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!clickable_ || !press || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat()) emit Clicked();
}

void ShapeWidget::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void ShapeWidget::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

} // namespace app
