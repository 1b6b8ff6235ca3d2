#pragma once

#include "controls/diagram_scale.h"
#include "controls/marker.h"
#include "controls/store_if_changed.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;
#include <functional>
#include <optional>

// An empty chart: background, a numbered grid, the axes and their captions, on linear or
// logarithmic axes. It holds no data: the owner draws its data in OnPainted, which every paint
// fires after the grid, and in between with DrawLine and DrawMarker.
//
// Everything is drawn into a backing image that each paint rebuilds and that DrawLine and
// DrawMarker draw into; the widget only shows that image. A paint is a rebuild: it follows
// Invalidate, Repaint, a property change and a resize, and only then fires OnPainted. Showing
// the window again or showing a new line merely copies the image.
//
// Setters ignore a value equal to the stored one; the others invalidate, except ColorPoint,
// ColorLine and MarkerGroesse, which DrawLine and DrawMarker read directly.
class TDiagramm : public QWidget {
    Q_OBJECT

public:
    // How DrawLine and DrawMarker combine with the image: XOR draws a cursor that the same
    // drawing erases again, pixel for pixel.
    enum TPenMode { pmCopy, pmXor };

    explicit TDiagramm(QWidget* owner = nullptr);

    // Background of the whole control; default: the palette's Base colour.
    QColor Color() const { return color_; }
    void SetColor(const QColor& value) { Assign(color_, value); }
    // Grid lines and axes; default grey (128, 128, 128).
    QColor ColorGrid() const { return colorGrid_; }
    void SetColorGrid(const QColor& value) { Assign(colorGrid_, value); }
    // Numbers and axis captions; default grey.
    QColor ColorText() const { return colorText_; }
    void SetColorText(const QColor& value) { Assign(colorText_, value); }
    // Pen of the markers; default green (0, 128, 0). Stored only: the next marker uses it.
    QColor ColorPoint() const { return colorPoint_; }
    void SetColorPoint(const QColor& value);
    // Pen of the data lines; default red. Stored only: the next line uses it.
    QColor ColorLine() const { return colorLine_; }
    void SetColorLine(const QColor& value);
    // When true, each paint draws a demonstration line with markers across the ranges.
    bool Sample() const { return sample_; }
    void SetSample(bool value) { Assign(sample_, value); }
    QString CaptionX() const { return captionX_; }
    void SetCaptionX(const QString& value) { Assign(captionX_, value); }
    QString CaptionY() const { return captionY_; }
    void SetCaptionY(const QString& value) { Assign(captionY_, value); }
    // Title; kept for the owner, drawn nowhere.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value) { Assign(caption_, value); }
    // Ranges and grid steps; a step of 0 or less means a tenth of the range. They reach
    // XToPixel, DrawLine and the rest only with the next paint.
    double Xmin() const { return xmin_; }
    void SetXmin(double value) { Assign(xmin_, value); }
    double Xmax() const { return xmax_; }
    void SetXmax(double value) { Assign(xmax_, value); }
    double Xdiv() const { return xdiv_; }
    void SetXdiv(double value) { Assign(xdiv_, value); }
    double Ymin() const { return ymin_; }
    void SetYmin(double value) { Assign(ymin_, value); }
    double Ymax() const { return ymax_; }
    void SetYmax(double value) { Assign(ymax_, value); }
    double Ydiv() const { return ydiv_; }
    void SetYdiv(double value) { Assign(ydiv_, value); }
    // Pixels between the control's edges and the plot area.
    int BorderLeft() const { return borderLeft_; }
    void SetBorderLeft(int value) { Assign(borderLeft_, value); }
    int BorderRight() const { return borderRight_; }
    void SetBorderRight(int value) { Assign(borderRight_, value); }
    int BorderTop() const { return borderTop_; }
    void SetBorderTop(int value) { Assign(borderTop_, value); }
    int BorderBottom() const { return borderBottom_; }
    void SetBorderBottom(int value) { Assign(borderBottom_, value); }
    // Axis kinds; the coordinate maps switch at once, the ranges with the next paint.
    TDiaType Typ() const { return typ_; }
    void SetTyp(TDiaType value);
    // Shapes drawn together at each marker point; default [mtRaute].
    TMarkerOptions Marker() const { return marker_; }
    void SetMarker(TMarkerOptions value) { Assign(marker_, value); }
    // Half-size of a marker in pixels, default 3; negative values are ignored.
    int MarkerGroesse() const { return markerGroesse_; }
    void SetMarkerGroesse(int value);

    // Fired at the end of every paint, with the diagram as sender: the owner redraws its data.
    std::function<void(TDiagramm* sender)> OnPainted;
    // Drawn over the shown image on the widget only, never into Image(): a cursor or a fitted
    // curve that comes and goes without disturbing what the owner drew.
    std::function<void(QPainter& painter)> OnOverlay;
    // Keeps the owner's lines inside the plot area, for ranges narrower than the data.
    void SetClipToPlot(bool clip) { Assign(clipToPlot_, clip); }

    // A data line in the pen width 2 and ColorLine, which stay set afterwards.
    void DrawLine(double x1, double y1, double x2, double y2);
    // The marker shapes in ColorPoint, in the pen width left by the last drawing (2 after any
    // DrawLine, 1 after a paint that drew no line).
    void DrawMarker(double x, double y);
    // Data coordinates to pixels, with the plot area and ranges of the last paint. Nothing is
    // clipped; before the first paint every point maps to (0, 0).
    int XToPixel(double x) const { return scale_.XToPixel(x); }
    int YToPixel(double y) const { return scale_.YToPixel(y); }

    // The canvas pen that DrawLine and DrawMarker use; it keeps its attributes between calls.
    TPenMode PenMode() const { return pen_.mode; }
    void SetPenMode(TPenMode mode) { pen_.mode = mode; }
    int PenWidth() const { return pen_.width; }
    void SetPenWidth(int width) { pen_.width = width; }

    // Queues a paint (QWidget::update only shows the image again).
    void Invalidate();
    // Paints now, visible or not, and then queues showing the result.
    void Repaint();
    // The picture the control shows: the last paint plus everything drawn since.
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <typename T>
    void Assign(T& field, const T& value);
    template <typename F>
    void DrawOnImage(const QRect& bounds, F draw);
    void Rebuild();
    void ApplyPen(QPainter& painter) const;
    QRect PlotArea() const;

    QColor color_;
    QColor colorGrid_{128, 128, 128};
    QColor colorText_{128, 128, 128};
    QColor colorPoint_{0, 128, 0};
    QColor colorLine_{255, 0, 0};
    bool sample_ = false;
    QString captionX_ = QStringLiteral("X");
    QString captionY_ = QStringLiteral("Y");
    QString caption_ = QStringLiteral("Titel");
    double xmin_ = 0, xmax_ = 100, xdiv_ = 0;
    double ymin_ = 0, ymax_ = 100, ydiv_ = 0;
    int borderLeft_ = 50;
    int borderRight_ = 30;
    int borderTop_ = 30;
    int borderBottom_ = 50;
    TDiaType typ_ = TDiaType::XLinYLin;
    TMarkerOptions marker_{mtRaute};
    int markerGroesse_ = 3;
    bool clipToPlot_ = false;

    // Drawing state: the plot area and effective ranges of the last paint, and the canvas.
    controls::DiagramScale scale_;
    struct CanvasPen {
        QColor color;
        int width = 1;
        TPenMode mode = pmCopy;
        bool operator==(const CanvasPen&) const = default;
    };
    CanvasPen pen_;
    QColor brushColor_;
    std::optional<CanvasPen> paintPen_; // what the paint's painter has set, to skip repeats
    QImage image_;
    QPainter* painter_ = nullptr; // open on image_ while a paint runs
    bool painting_ = false;
    bool dirty_ = true;
};

template <typename T>
void TDiagramm::Assign(T& field, const T& value) {
    if (controls::StoreIfChanged(field, value)) Invalidate();
}
