/*
 * Draws an analog meter: a scale with labels and small ticks, a needle, a caption at the top left
 * and the number in a band below. What stays the same between readings is painted once into a
 * cached image, and a paint copies the exposed parts of it and draws the reading on top. Setters
 * that alter something in that image drop the cache, while a new reading repaints just the area
 * the old and new readings cover. Space or a left click calls OnClick, and changed readings are
 * announced to assistive tools.
 */
#include "controls/anal.h"

#include "controls/anal_accessible.h"
#include "controls/anal_geometry.h"
#include "controls/canvas_text.h"
#include "controls/focus_frame.h"
#include "controls/store_if_changed.h"
#include "controls/strips.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

using controls::AnalPoint;
using controls::TextOut;

TAnal::TAnal(QWidget* owner)
    : QWidget(owner), bkColor_(palette().color(QPalette::Base)),
      bbColor_(palette().color(QPalette::Disabled, QPalette::Text)),
      needleColor_(palette().color(QPalette::WindowText)) {
    controls::InstallAnalAccessible();
    resize(190, 145);
    // Every paint covers the whole control; nothing behind it needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// For fields the cached face does not contain, such as the band and needle colours: a changed
// value repaints the control but keeps the face.
template <typename T>
void TAnal::Assign(T& field, const T& value) {
    if (controls::StoreIfChanged(field, value)) repaint();
}

// For fields painted into the face or deciding its layout. The cache has to go before repaint(),
// which paints at once and would otherwise show the old face.
template <typename T>
void TAnal::AssignFace(T& field, const T& value) {
    if (!controls::StoreIfChanged(field, value)) return;
    ForgetLayout();
    repaint();
}

void TAnal::SetBKColor(const QColor& value) {
    AssignFace(bkColor_, value);
}
void TAnal::SetBBColor(const QColor& value) {
    Assign(bbColor_, value);
}
void TAnal::SetNeedleColor(const QColor& value) {
    Assign(needleColor_, value);
}
void TAnal::SetValue(int value) {
    ChangeReading(value, caption_, &QWidget::repaint);
}
void TAnal::SetCaption(const QString& value) {
    ChangeReading(value_, value, &QWidget::repaint);
}
// Sets both parts in one step, so that assistive tools get one announcement. update() leaves the
// painting to the event loop, where several readings can merge into one paint; SetValue and
// SetCaption paint before they return.
void TAnal::SetReading(int value, const QString& caption) {
    ChangeReading(value, caption, &QWidget::update);
}

// Only what the old and the new reading cover is drawn again: on a projector a meter is most of
// the screen, and a poll moves its needle a few pixels.
void TAnal::ChangeReading(int value, const QString& caption,
                          void (QWidget::*paint)(const QRegion&)) {
    if (value == value_ && caption == caption_) return;
    // Must be taken before the fields change: without a remembered region it is computed from the
    // old value_ and caption_, and that area has to be erased.
    const QRegion before = shown_ ? *shown_ : ReadingRegion();
    const bool valueChanged = value != value_;
    value_ = value;
    caption_ = caption;
    shown_ = ReadingRegion();
    (this->*paint)(before.united(*shown_));
    TellReading(valueChanged);
}

void TAnal::SetZoom(double value) {
    if (value <= 0 || !controls::StoreIfChanged(zoom_, value)) return;
    ForgetLayout();
    update();
}

void TAnal::SetMax(int value) {
    if (value < 2 || value == max_) return;
    // The needle's angle depends on max_, so the remembered region no longer fits. The face stays,
    // since its labels come from scale_ and not from max_.
    shown_.reset();
    Assign(max_, value);
}

void TAnal::SetMinor(int value) {
    if (value >= 0 && value <= 10) AssignFace(minor_, value);
}

void TAnal::SetScale(const QString& value) {
    if (value.size() >= 3) AssignFace(scale_, value);
}

int TAnal::Stroke() const {
    // Truncated, but at least one pixel: zoom 1 gives 1, zoom 2 gives 3, zoom 0.5 would give 0 and
    // is raised to 1.
    return std::max(1, static_cast<int>(zoom_ * 1.5));
}

namespace {

// Only the size of the control's font is used; the family stays the application's.
QFont MeterFont(const QFont& controlFont, double zoom) {
    QFont font;
    // A font whose size was set in pixels reports a point size of -1, so its pixel size is scaled
    // instead.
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
    // The separators count the intervals, not the labels: "0;5;10" gives n = 2 and main ticks at
    // 45, 90 and 135 degrees.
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
        // No small ticks follow the last main tick at 135 degrees. With n = 2 and minor = 4 the
        // step is 9 degrees, so the first interval gets ticks at 54, 63, 72 and 81.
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

const QImage& TAnal::Face() const {
    const qreal dpr = devicePixelRatioF();
    // The face is held in device pixels, so a move to a screen with another pixel ratio rebuilds
    // it even though the widget's size is unchanged.
    if (!face_.isNull() && face_.size() == size() * dpr && face_.devicePixelRatio() == dpr)
        return face_;
    face_ = QImage(size() * dpr, QImage::Format_RGB32);
    if (face_.isNull()) return face_;
    face_.setDevicePixelRatio(dpr);
    const controls::AnalGeometry g = controls::ComputeAnalGeometry(width(), height());
    const Offsets z{zoom_};
    QPainter p(&face_);
    p.setFont(MeterFont(font(), zoom_));
    // Rows from g.ys down are not filled here; DrawReading lays the band over them.
    p.fillRect(QRect(0, 0, width(), g.ys), bkColor_);
    p.setPen(QPen(palette().color(QPalette::WindowText), Stroke()));
    DrawScale(p, g, scale_, minor_, z);
    TextOut(p, g.cx - z(10), g.ys - z(16), QStringLiteral("Volt"));
    return face_;
}

// The order matters: the band goes over the lower end of the needle, and the number goes over the
// band. Positions and texts here must match ReadingRegion, or a changed reading leaves traces
// behind.
void TAnal::DrawReading(QPainter& p, const QRegion& where) const {
    const int w = width();
    const int h = height();
    const controls::AnalGeometry g = controls::ComputeAnalGeometry(w, h);
    const QColor text = palette().color(QPalette::WindowText);
    const Offsets z{zoom_};
    p.setFont(MeterFont(font(), zoom_));
    p.setPen(text);
    glyphs_.Draw(p, z(3), z(3), caption_);
    p.setPen(QPen(needleColor_, Stroke()));
    // Only the part above the band, which would hide the rest: a line running out of the area
    // being painted is cut to it before it is drawn, which can move its edge pixels.
    const QPoint tip = AnalPoint(g, 45.0 + 90.0 * value_ / max_, 1.0);
    // One stroke below the band's upper edge, so that the cut end of the needle disappears under
    // the band.
    const int low = g.ys + Stroke();
    if (tip.y() < low) {
        // The share of the way from pivot to tip at which the needle crosses low: with cy 150, low
        // 100 and tip.y 50 it is 0.5, so the line starts halfway along.
        const double t = static_cast<double>(g.cy - low) / (g.cy - tip.y());
        p.drawLine(QLineF(QPointF(g.cx + (tip.x() - g.cx) * t, low), QPointF(tip)));
    }
    // The band hides the needle below the scale, pivot included; only where the painter draws.
    if (h > g.ys) {
        const QRect band(0, g.ys, w, h - g.ys);
        const qreal dpr = p.device()->devicePixelRatioF();
        for (const QRect& piece : where)
            controls::InStrips(piece & band, dpr,
                               [&](const QRect& strip) { p.fillRect(strip, bbColor_); });
    }
    const QString number = QString::number(value_);
    p.setPen(text);
    glyphs_.Draw(p, g.cx - z(3.0 * static_cast<double>(number.size())), g.ys + z(10), number);
}

// The area covered by needle, caption and number for the current fields. The padding allows for
// the pen's width and for edges that spill a little over the computed shapes.
QRegion TAnal::ReadingRegion() const {
    const controls::AnalGeometry g = controls::ComputeAnalGeometry(width(), height());
    const Offsets z{zoom_};
    const int pad = Stroke() + 2;
    const int textHeight = Metrics().height();
    QRegion region = controls::NeedleRegion(g, AnalPoint(g, 45.0 + 90.0 * value_ / max_, 1.0), pad);
    region += QRect(z(3), z(3), TextWidth(caption_) + pad, textHeight);
    const QString number = QString::number(value_);
    region += QRect(g.cx - z(3.0 * static_cast<double>(number.size())) - pad, g.ys + z(10),
                    TextWidth(number) + 2 * pad, textHeight);
    return region;
}

const QFontMetrics& TAnal::Metrics() const {
    if (!metrics_) metrics_.emplace(MeterFont(font(), zoom_));
    return *metrics_;
}

// Adds up single character advances, each measured once per layout, so a changing number needs no
// new text measurement. Kerning between characters is not counted.
int TAnal::TextWidth(const QString& text) const {
    int width = 0;
    for (const QChar c : text) {
        auto known = advances_.constFind(c);
        if (known == advances_.constEnd())
            known = advances_.insert(c, Metrics().horizontalAdvance(c));
        width += *known;
    }
    return width;
}

// Drops everything derived from size, font, zoom, colours or scale; it is rebuilt on next use. It
// requests no paint, so setters do that themselves.
void TAnal::ForgetLayout() {
    face_ = QImage();
    metrics_.reset();
    advances_.clear();
    shown_.reset();
}

QImage TAnal::Render() const {
    // A separate copy, because the reading is drawn into it and must not end up in the cached
    // face. The result has no focus frame; it is null if the face could not be created.
    QImage image = Face().copy();
    if (image.isNull()) return image;
    QPainter p(&image);
    DrawReading(p, rect());
    return image;
}

void TAnal::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage& face = Face();
    const qreal dpr = face.devicePixelRatio();
    // Piece by piece: one blit of the whole face clipped to a few small pieces still makes the
    // raster engine share a face-sized job out to its thread pool; see strips.h.
    for (const QRect& piece : event->region())
        controls::InStrips(piece, dpr, [&](const QRect& strip) {
            // The source rectangle is in the face's device pixels, the target in widget
            // coordinates: at ratio 1.5 a strip at x 10 and 20 wide reads from 15, 30 wide.
            const QRectF source(strip.x() * dpr, strip.y() * dpr, strip.width() * dpr,
                                strip.height() * dpr);
            painter.drawImage(QRectF(strip), face, source);
        });
    DrawReading(painter, event->region());
    // The keyboard focus is shown on the control, not in the meter's own drawing.
    if (hasFocus()) {
        const int width = std::max(controls::FocusPenWidth(*this), Stroke());
        controls::DrawFrameInside(painter, rect(),
                                  QPen(palette().color(QPalette::Highlight), width, Qt::DotLine));
    }
}

void TAnal::resizeEvent(QResizeEvent* event) {
    ForgetLayout();
    QWidget::resizeEvent(event);
}

void TAnal::changeEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::PaletteChange || type == QEvent::StyleChange)
        ForgetLayout();
    QWidget::changeEvent(event);
}

// With the name "A1", caption "2.5" and value 512 this gives "A1: 2.5 Volt, 512"; a caption that
// is empty or repeats the name gives "A1: 512".
QString TAnal::ReadingText() const {
    const QString name = accessibleName();
    const QString number = QString::number(value_);
    if (caption_ == name || caption_.isEmpty()) return name + QStringLiteral(": ") + number;
    return name + QStringLiteral(": ") + caption_ + QStringLiteral(" Volt, ") + number;
}

// Called after the fields are stored, because the event carries value_. A change of caption alone
// sends just the name event.
void TAnal::TellReading(bool valueChanged) {
    if (!QAccessible::isActive()) return;
    if (valueChanged) {
        QAccessibleValueChangeEvent change(this, value_);
        QAccessible::updateAccessibility(&change);
    }
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

void TAnal::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat is left out so that holding Space down clicks once.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && OnClick) {
        OnClick(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TAnal::focusInEvent(QFocusEvent* event) {
    // The focus frame runs round the whole edge, so the whole control is updated, not just the
    // reading's area.
    update();
    QWidget::focusInEvent(event);
}

void TAnal::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void TAnal::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held clears the flag, which cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TAnal::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the control cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before OnClick runs, so a handler that processes further events finds no press
    // pending. The base class is called afterwards, so the meter must still exist when OnClick
    // returns.
    pressed_ = false;
    if (click && OnClick) OnClick(this);
    QWidget::mouseReleaseEvent(event);
}
