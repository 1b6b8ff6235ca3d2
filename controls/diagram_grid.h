#pragma once

#include "controls/diagram_scale.h"

#include <QFontMetrics>
#include <QLine>
#include <QPoint>
#include <QString>

class QColor;
class QPainter;
#include <vector>

namespace controls {

// One drawing step of the grid, in the order the paint performs them.
struct GridItem {
    enum Kind { Line, Text, VerticalText };
    Kind kind = Line;
    QLine line;   // Line
    QPoint at;    // Text: top-left corner of the text cell; VerticalText: see PlanGrid
    QString text; // Text, VerticalText
};

// What a paint asks for: the range properties as set, the axis kinds and the plot rectangle.
struct GridRequest {
    double xmin = 0, xmax = 100, xdiv = 0;
    double ymin = 0, ymax = 100, ydiv = 0;
    bool xLog = false;
    bool yLog = false;
    PlotRect plot;
    QString captionX;
    QString captionY;
};

struct GridPlan {
    // False for ranges that cannot be drawn (maximum not above minimum, non-positive minimum on
    // a logarithmic axis): then nothing is drawn and the previous effective ranges stay.
    bool valid = false;
    AxisRange x; // the effective ranges, the steps computed where the property is 0 or less
    AxisRange y;
    std::vector<GridItem> items;
};

// The grid lines, numbers, axes and captions for one paint, measured with `metrics`.
// The Y caption of a logarithmic Y axis is a VerticalText item: read bottom to top, its cell's
// left edge at `at.x()` and centred on `at.y()`.
GridPlan PlanGrid(const GridRequest& request, const QFontMetrics& metrics);

// Draws a plan: the lines in `grid` with a pen of a whole number of device pixels (at scale
// 1.5 a one-pixel pen would come out alternately one and two pixels wide), texts in `text`.
void PaintGrid(QPainter& painter, const std::vector<GridItem>& items, const QColor& grid,
               const QColor& text);

} // namespace controls
