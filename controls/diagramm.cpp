#include "controls/diagramm.h"

#include "controls/canvas_text.h"
#include "controls/diagram_grid.h"

#include <QEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// The smaller side up to which a diagram draws its marker at MarkerGroesse.
constexpr int kMarkerReferenceSide = 300;
// The labels' size at which the borders are as set; a zoomed window's larger font widens them.
constexpr double kLabelPoints = 9;
// The height a diagram is drawn for at its labels' size: a zoomed font grows the labels only as
// far as the diagram is taller, or the labels of its ten divisions would run into each other.
constexpr double kLabelHeight = 200;

} // namespace

TDiagramm::TDiagramm(QWidget* owner)
    : QWidget(owner), color_(palette().color(QPalette::Base)), brushColor_(color_) {
    resize(300, 200);
    setFont(QFont(QStringLiteral("Arial"), static_cast<int>(kLabelPoints)));
}

void TDiagramm::SetColorPoint(const QColor& value) {
    controls::StoreIfChanged(colorPoint_, value);
}

void TDiagramm::SetColorLine(const QColor& value) {
    controls::StoreIfChanged(colorLine_, value);
}

void TDiagramm::SetMarkerGroesse(int value) {
    if (value >= 0) controls::StoreIfChanged(markerGroesse_, value);
}

void TDiagramm::SetTyp(TDiaType value) {
    if (!controls::StoreIfChanged(typ_, value)) return;
    // The new axis kind meets the old ranges until the next rebuild: with a minimum of 0 on a
    // logarithmic axis, 50 gives infinity over infinity, a NaN that PixelOffset turns into
    // -1000000.
    scale_.xLog = controls::XIsLog(value);
    scale_.yLog = controls::YIsLog(value);
    Invalidate();
}

void TDiagramm::Invalidate() {
    dirty_ = true;
    update();
}

void TDiagramm::Repaint() {
    // A repaint asked for from inside OnPainted waits for the next turn instead of recursing.
    if (painting_) {
        Invalidate();
        return;
    }
    // Rebuild clears dirty_, so the paint event queued next just copies the image unless something
    // invalidates it again.
    Rebuild();
    update();
}

void TDiagramm::DrawLine(double x1, double y1, double x2, double y2) {
    pen_.width = 2;
    pen_.color = colorLine_;
    const QPoint from(XToPixel(x1), YToPixel(y1));
    const QPoint to(XToPixel(x2), YToPixel(y2));
    DrawOnImage(QRect(from, to).normalized(), [&](QPainter& p) { p.drawLine(from, to); });
}

void TDiagramm::DrawMarker(double x, double y) {
    pen_.color = colorPoint_;
    const QPoint at(XToPixel(x), YToPixel(y));
    // The cursor grows with the diagram, so that it is found on a projector; up to its
    // reference size it keeps MarkerGroesse.
    const double growth =
        std::max(1.0, std::min(width(), height()) / static_cast<double>(kMarkerReferenceSide));
    const int m = static_cast<int>(std::lround(markerGroesse_ * growth));
    DrawOnImage(QRect(at - QPoint(m, m), at + QPoint(m + 1, m + 1)),
                [&](QPainter& p) { controls::DrawMarkerShapes(p, at, m, marker_); });
}

// During a paint everything goes through the one painter of that paint; in between, each call
// opens its own and shows the pixels it touched.
template <typename F>
void TDiagramm::DrawOnImage(const QRect& bounds, F draw) {
    if (painter_) {
        // A recorder's redraw sets the same pen for thousands of lines.
        if (paintPen_ != pen_) {
            ApplyPen(*painter_);
            paintPen_ = pen_;
        }
        draw(*painter_);
        return;
    }
    if (image_.isNull() || painting_) return;
    QPainter p(&image_);
    if (clipToPlot_) p.setClipRect(PlotArea());
    ApplyPen(p);
    draw(p);
    const int margin = pen_.width + 1;
    update(bounds.adjusted(-margin, -margin, margin, margin));
}

QRect TDiagramm::PlotArea() const {
    return {scale_.plot.left, scale_.plot.top, scale_.plot.width, scale_.plot.height};
}

void TDiagramm::ApplyPen(QPainter& p) const {
    QPen pen(pen_.color, pen_.width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    // Only the circle is a closed shape, so only it is filled: in copy mode it hides the grid
    // beneath it.
    p.setBrush(brushColor_);
    // The raster op ignores coverage, so XOR only restores exactly without antialiasing, which
    // a painter on an image never enables by itself.
    p.setCompositionMode(pen_.mode == pmXor ? QPainter::RasterOp_SourceXorDestination
                                            : QPainter::CompositionMode_SourceOver);
}

void TDiagramm::Rebuild() {
    painting_ = true;
    dirty_ = false;
    const qreal dpr = devicePixelRatioF();
    if (image_.size() != size() * dpr) {
        image_ = QImage(size() * dpr, QImage::Format_RGB32);
        image_.setDevicePixelRatio(dpr);
    }
    const double grow =
        std::clamp(font().pointSizeF() / kLabelPoints, 1.0, std::max(1.0, height() / kLabelHeight));
    QFont labels = font();
    labels.setPointSizeF(kLabelPoints * grow);
    const auto border = [grow](int side) { return static_cast<int>(std::lround(side * grow)); };
    const int left = border(borderLeft_), top = border(borderTop_);
    scale_.plot = {left, top, width() - left - border(borderRight_),
                   height() - top - border(borderBottom_)};

    QPainter p;
    const bool drawing = !image_.isNull() && p.begin(&image_);
    if (drawing) {
        p.fillRect(rect(), color_);
        p.setFont(labels);
    }
    brushColor_ = color_;
    pen_.width = 1;
    pen_.color = colorGrid_;

    const controls::GridRequest request{xmin_,       xmax_,     xdiv_,       ymin_,
                                        ymax_,       ydiv_,     scale_.xLog, scale_.yLog,
                                        scale_.plot, captionX_, captionY_};
    const controls::GridPlan plan =
        controls::PlanGrid(request, drawing ? p.fontMetrics() : QFontMetrics(labels));
    if (plan.valid) {
        scale_.x = plan.x;
        scale_.y = plan.y;
    }
    if (drawing) controls::PaintGrid(p, plan.items, colorGrid_, colorText_);

    painter_ = drawing ? &p : nullptr;
    paintPen_.reset();
    if (drawing && clipToPlot_) p.setClipRect(PlotArea());
    if (sample_) {
        DrawLine(scale_.x.min, scale_.y.min, scale_.x.max, scale_.y.max);
        DrawMarker(scale_.x.min, scale_.y.min);
        DrawMarker(scale_.x.max, scale_.y.max);
    }
    if (OnPainted) OnPainted(this);
    painter_ = nullptr;
    painting_ = false;
}

void TDiagramm::paintEvent(QPaintEvent*) {
    if (dirty_ || image_.size() != size() * devicePixelRatioF()) Rebuild();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
    if (OnOverlay) OnOverlay(painter);
}

void TDiagramm::resizeEvent(QResizeEvent* event) {
    dirty_ = true;
    QWidget::resizeEvent(event);
}

void TDiagramm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) Invalidate();
    QWidget::changeEvent(event);
}
