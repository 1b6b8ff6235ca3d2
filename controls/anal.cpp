/*
 * Draws the needle meter into an off-screen image and turns a left click or Space into OnClick.
 * Setters check and store a value, then trigger a paint. Each paint calls Render, which works out
 * the geometry afresh from the current size, and paintEvent lays the focus frame on top.
 */
#include "controls/anal.h"

#include "controls/anal_geometry.h"
#include "controls/canvas_text.h"
#include "controls/store_if_changed.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

using controls::AnalPoint;
using controls::TextOut;

// The three colours are copied from the palette once, so later palette changes reach only the
// text, whose colour Render reads each time.
TAnal::TAnal(QWidget* owner)
    : QWidget(owner), bkColor_(palette().color(QPalette::Base)),
      bbColor_(palette().color(QPalette::Disabled, QPalette::Text)),
      needleColor_(palette().color(QPalette::WindowText)) {
    resize(190, 145);
    // Every paint covers the whole control; nothing behind it needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

template <typename T>
void TAnal::Assign(T& field, const T& value) {
    if (controls::StoreIfChanged(field, value)) repaint();
}

void TAnal::SetBKColor(const QColor& value) {
    Assign(bkColor_, value);
}
void TAnal::SetBBColor(const QColor& value) {
    Assign(bbColor_, value);
}
void TAnal::SetNeedleColor(const QColor& value) {
    Assign(needleColor_, value);
}
void TAnal::SetValue(int value) {
    Assign(value_, value);
}
void TAnal::SetCaption(const QString& value) {
    Assign(caption_, value);
}

void TAnal::SetZoom(double value) {
    if (value > 0 && controls::StoreIfChanged(zoom_, value)) update();
}

// Render divides by max_, so zero must not get in.
void TAnal::SetMax(int value) {
    if (value >= 2) Assign(max_, value);
}

void TAnal::SetMinor(int value) {
    if (value >= 0 && value <= 10) Assign(minor_, value);
}

// The length counts characters, not labels: ";;;" passes and gives four unlabelled ticks.
void TAnal::SetScale(const QString& value) {
    if (value.size() >= 3) Assign(scale_, value);
}

namespace {

// Only the size of the control's font is used; the family stays the application's.
QFont MeterFont(const QFont& controlFont, double zoom) {
    QFont font;
    // A font set in pixels reports a point size of -1, so its pixel size is scaled instead, kept
    // above the 0 that Qt rejects.
    if (controlFont.pointSizeF() > 0)
        font.setPointSizeF(controlFont.pointSizeF() * zoom);
    else
        font.setPixelSize(
            std::max(1, static_cast<int>(std::lround(controlFont.pixelSize() * zoom))));
    return font;
}

// A text offset of the reference layout, grown with the meter.
struct Offsets {
    double zoom;
    int operator()(double pixels) const { return static_cast<int>(std::lround(pixels * zoom)); }
};

void DrawScale(QPainter& p, const controls::AnalGeometry& g, QString labels, int minor, Offsets z) {
    // Each ';' makes one interval: the default scale has five, hence six major ticks 18 degrees
    // apart. The minimum of 1 avoids dividing by zero.
    const int n = std::max<qsizetype>(1, labels.count(QLatin1Char(';')));
    for (int i = 0; i <= n; ++i) {
        double a = 45.0 + 90.0 * i / n;
        p.drawLine(AnalPoint(g, a, 0.86), AnalPoint(g, a, 1.0));
        // The last piece has no ';' after it and stays in place, so a text without any ';'
        // labels both ends.
        QString label = labels;
        const qsizetype sep = labels.indexOf(QLatin1Char(';'));
        if (sep >= 0) {
            label = labels.left(sep);
            labels = labels.mid(sep + 1);
        }
        const QPoint at = AnalPoint(g, a, 1.1);
        TextOut(p, at.x() - z(4), at.y() - z(5), label);
        // The last major tick, at 135, gets no minor ticks after it. With five intervals and minor
        // 1 the step is 9 degrees: 54, 72 and so on.
        if (a < 135.0) {
            const double step = 90.0 / n / (minor + 1);
            for (int k = 0; k < minor; ++k) {
                a += step;
                p.drawLine(AnalPoint(g, a, 0.92), AnalPoint(g, a, 0.86));
            }
        }
    }
}

} // namespace

QImage TAnal::Render() const {
    const int w = width();
    const int h = height();
    const qreal dpr = devicePixelRatioF();
    QImage image(size() * dpr, QImage::Format_RGB32);
    // A meter without area gives a null image, which QPainter cannot draw on.
    if (image.isNull()) return image;
    image.setDevicePixelRatio(dpr);

    const controls::AnalGeometry g = controls::ComputeAnalGeometry(w, h);
    const QColor text = palette().color(QPalette::WindowText);
    QPainter p(&image);
    p.setFont(MeterFont(font(), zoom_));
    const Offsets z{zoom_};

    // A new QImage is uninitialised, so this fill and the band's must cover it between them.
    p.fillRect(QRect(0, 0, w, g.ys), bkColor_);
    p.setPen(text);
    TextOut(p, z(3), z(3), caption_);
    DrawScale(p, g, scale_, minor_, z);
    TextOut(p, g.cx - z(10), g.ys - z(16), QStringLiteral("Volt"));

    p.setPen(needleColor_);
    // Value 51 of 255 gives 63 degrees, exactly the tick labelled "1"; 90.0 keeps the division
    // from truncating.
    p.drawLine(QPoint(g.cx, g.cy), AnalPoint(g, 45.0 + 90.0 * value_ / max_, 1.0));

    // The band hides the needle below the scale, pivot included.
    if (h > g.ys) p.fillRect(QRect(0, g.ys, w, h - g.ys), bbColor_);
    const QString number = QString::number(value_);
    p.setPen(text);
    // Roughly centres the number at three pixels per character: "255" starts 9 pixels left of the
    // pivot at zoom 1.
    TextOut(p, g.cx - z(3.0 * static_cast<double>(number.size())), g.ys + z(10), number);
    return image;
}

void TAnal::paintEvent(QPaintEvent*) {
    const QImage image = Render();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image);
    // The keyboard focus is shown on the control, not in the meter's own drawing.
    if (hasFocus()) {
        // The 2 pixel pen reaches 1 pixel to either side of its path, so the inset keeps the frame
        // inside the control.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void TAnal::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && OnClick) {
        OnClick(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TAnal::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void TAnal::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void TAnal::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TAnal::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the pressed widget even when the pointer has left it, hence the
    // position test.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && OnClick) OnClick(this);
    QWidget::mouseReleaseEvent(event);
}
