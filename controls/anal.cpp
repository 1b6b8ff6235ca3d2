#include "controls/anal.h"

#include "controls/anal_geometry.h"
#include "controls/canvas_text.h"
#include "controls/store_if_changed.h"

#include <QMouseEvent>
#include <QPainter>

using controls::AnalPoint;
using controls::TextOut;

TAnal::TAnal(QWidget* owner)
    : QWidget(owner), bkColor_(palette().color(QPalette::Base)),
      bbColor_(palette().color(QPalette::Disabled, QPalette::Text)),
      needleColor_(palette().color(QPalette::WindowText)) {
    resize(190, 145);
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

void TAnal::SetMax(int value) {
    if (value >= 2) Assign(max_, value);
}

void TAnal::SetMinor(int value) {
    if (value >= 0 && value <= 10) Assign(minor_, value);
}

void TAnal::SetScale(const QString& value) {
    if (value.size() >= 3) Assign(scale_, value);
}

namespace {

// Only the size of the control's font is used; the family stays the application's.
QFont MeterFont(const QFont& controlFont) {
    QFont font;
    if (controlFont.pointSizeF() > 0)
        font.setPointSizeF(controlFont.pointSizeF());
    else
        font.setPixelSize(controlFont.pixelSize());
    return font;
}

void DrawScale(QPainter& p, const controls::AnalGeometry& g, QString labels, int minor) {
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
        TextOut(p, at.x() - 4, at.y() - 5, label);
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
    if (image.isNull()) return image;
    image.setDevicePixelRatio(dpr);

    const controls::AnalGeometry g = controls::ComputeAnalGeometry(w, h);
    const QColor text = palette().color(QPalette::WindowText);
    QPainter p(&image);
    p.setFont(MeterFont(font()));

    p.fillRect(QRect(0, 0, w, g.ys), bkColor_);
    p.setPen(text);
    TextOut(p, 3, 3, caption_);
    DrawScale(p, g, scale_, minor_);
    TextOut(p, g.cx - 10, g.ys - 16, QStringLiteral("Volt"));

    p.setPen(needleColor_);
    p.drawLine(QPoint(g.cx, g.cy), AnalPoint(g, 45.0 + 90.0 * value_ / max_, 1.0));

    // The band hides the needle below the scale, pivot included.
    if (h > g.ys) p.fillRect(QRect(0, g.ys, w, h - g.ys), bbColor_);
    const QString number = QString::number(value_);
    p.setPen(text);
    TextOut(p, g.cx - 3 * static_cast<int>(number.size()), g.ys + 10, number);
    return image;
}

void TAnal::paintEvent(QPaintEvent*) {
    const QImage image = Render();
    QPainter(this).drawImage(QPoint(0, 0), image);
}

void TAnal::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TAnal::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && OnClick) OnClick(this);
    QWidget::mouseReleaseEvent(event);
}
