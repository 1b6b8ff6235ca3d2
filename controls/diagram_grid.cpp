#include "controls/diagram_grid.h"

#include "controls/axis_label.h"
#include "controls/canvas_text.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

#include <cmath>

namespace controls {

namespace {

// Bounds that keep a paint finite whatever the properties say: a step far too small for its
// range, or one that no longer changes the running value, ends the lines of that axis.
constexpr int kMaxLinesPerAxis = 10000;
constexpr int kMaxDecades = 1000; // more than the range of a double

// The running value gets the step added each time, as the axis numbers show it; the last line
// is kept when rounding carries it just past the maximum. The tolerance is 1 % of the maximum's
// magnitude: taken signed, a negative maximum would lose even an exact last line.
template <typename F>
void ForEachLinearValue(const AxisRange& axis, F draw) {
    const double last = axis.max + 0.01 * std::fabs(axis.max);
    double v = axis.min;
    for (int i = 0; i < kMaxLinesPerAxis && v <= last; ++i) {
        draw(v);
        const double next = v + axis.step;
        if (!(next > v)) break;
        v = next;
    }
}

// 2, 3, ... 10 times one power of ten, as far as the range reaches.
template <typename F>
void ForEachMultiple(double power, double max, F draw) {
    double v = power;
    for (int k = 0; k < 9; ++k) {
        v += power;
        if (v <= max + 0.01 * max) draw(v);
    }
}

double PowerOfTen(double e) {
    return std::exp(e * std::log(10.0));
}

double StepOrTenth(double div, double min, double max) {
    return div <= 0 ? (max - min) / 10 : div;
}

class GridPlanner {
public:
    GridPlanner(const GridRequest& request, const QFontMetrics& metrics, GridPlan& plan)
        : r_(request), fm_(metrics), plan_(plan) {
        scale_ = DiagramScale{request.plot, plan.x, plan.y, request.xLog, request.yLog};
    }

    void LinearX() {
        const int d = LinearAxisDecimals(plan_.x.min, plan_.x.step);
        ForEachLinearValue(plan_.x, [&](double v) {
            const int p = scale_.XToPixel(v);
            Line(p, Bottom(), p, Top());
            const QString label = Label(v, d, 3);
            Text(p - fm_.horizontalAdvance(label) / 2 - 3, Bottom() + 4, label);
        });
        Line(Left(), Bottom(), Right(), Bottom());
        const int w = fm_.horizontalAdvance(r_.captionX);
        Text(Right() - w + 4, Bottom() + fm_.height() + 4, r_.captionX);
    }

    void LinearY() {
        const int wW = fm_.horizontalAdvance(QStringLiteral("W"));
        const int d = LinearAxisDecimals(plan_.y.min, plan_.y.step);
        ForEachLinearValue(plan_.y, [&](double v) {
            const int p = scale_.YToPixel(v);
            Line(Left(), p, Right(), p);
            const QString label = Label(v, d, 4);
            Text(Left() - fm_.horizontalAdvance(label) - wW / 2, p - fm_.height() / 2, label);
        });
        Line(Left(), Top(), Left(), Bottom());
        const int w = fm_.horizontalAdvance(r_.captionY);
        Text(Left() - w - wW / 2 + 4, 4, r_.captionY);
    }

    void LogX() {
        const int hW = fm_.height();
        const int d = LogAxisDecimals(plan_.x.min);
        const double last = std::log10(plan_.x.max);
        double e = std::round(std::log10(std::fabs(plan_.x.min)));
        for (int i = 0; i < kMaxDecades && e <= last; ++i, e += 1) {
            const double power = PowerOfTen(e);
            Text(scale_.XToPixel(power), Bottom() + hW / 2, Label(power, d, 3));
            ForEachMultiple(power, plan_.x.max, [&](double v) {
                const int p = scale_.XToPixel(v);
                Line(p, Bottom(), p, Top());
            });
        }
        Text(Right(), Bottom() + 8, Label(plan_.x.max, d, 3));
        Line(Left(), Bottom(), Right(), Bottom());
        Text(Left() + r_.plot.width / 2, Bottom() + 2 * hW, r_.captionX);
    }

    // Unlike the X axis, the first power is the minimum itself, not rounded to a decade, and the
    // loop stops below the maximum's decade.
    void LogY() {
        const int hW = fm_.height();
        const int d = LogAxisDecimals(plan_.y.min);
        const double last = std::log10(plan_.y.max);
        double e = std::log10(std::fabs(plan_.y.min));
        for (int i = 0; i < kMaxDecades && e < last; ++i, e += 1) {
            const double power = PowerOfTen(e);
            Text(Left() - 4, scale_.YToPixel(power) + 4, Label(power, d, 4));
            ForEachMultiple(power, plan_.y.max, [&](double v) {
                const int p = scale_.YToPixel(v);
                Line(Left(), p, Right(), p);
            });
        }
        Text(Left() - 4, Top() + 4, Label(plan_.y.max, d, 4));
        Line(Left(), Top(), Left(), Bottom());
        GridItem caption{
            GridItem::VerticalText, {}, {Left() - 2 * hW, Top() + r_.plot.height / 2}, r_.captionY};
        plan_.items.push_back(caption);
    }

private:
    int Left() const { return r_.plot.left; }
    int Top() const { return r_.plot.top; }
    int Right() const { return r_.plot.left + r_.plot.width; }
    int Bottom() const { return r_.plot.top + r_.plot.height; }

    static QString Label(double v, int decimals, int width) {
        return QString::fromStdString(FormatAxisLabel(v, decimals, width));
    }
    void Line(int x1, int y1, int x2, int y2) {
        plan_.items.push_back({GridItem::Line, QLine(x1, y1, x2, y2), {}, {}});
    }
    void Text(int x, int y, const QString& text) {
        plan_.items.push_back({GridItem::Text, {}, QPoint(x, y), text});
    }

    const GridRequest& r_;
    const QFontMetrics& fm_;
    GridPlan& plan_;
    DiagramScale scale_;
};

} // namespace

GridPlan PlanGrid(const GridRequest& r, const QFontMetrics& metrics) {
    GridPlan plan;
    // Written as "not above" so that a NaN range counts as invalid too.
    if (!(r.xmax > r.xmin) || !(r.ymax > r.ymin)) return plan;
    if ((r.xLog && !(r.xmin > 0)) || (r.yLog && !(r.ymin > 0))) return plan;
    plan.valid = true;
    plan.x = {r.xmin, r.xmax, StepOrTenth(r.xdiv, r.xmin, r.xmax)};
    plan.y = {r.ymin, r.ymax, StepOrTenth(r.ydiv, r.ymin, r.ymax)};

    GridPlanner planner(r, metrics, plan);
    if (r.xLog)
        planner.LogX();
    else
        planner.LinearX();
    if (r.yLog)
        planner.LogY();
    else
        planner.LinearY();
    return plan;
}

static QPen GridPen(const QPainter& painter, const QColor& colour) {
    QPen pen(colour, std::max(1L, std::lround(painter.device()->devicePixelRatioF())));
    pen.setCosmetic(true); // the width is in device pixels
    return pen;
}

void PaintGrid(QPainter& p, const std::vector<GridItem>& items, const QColor& grid,
               const QColor& text) {
    const QPen linePen = GridPen(p, grid);
    p.setPen(linePen);
    for (const GridItem& item : items) {
        switch (item.kind) {
        case GridItem::Line:
            p.drawLine(item.line);
            break;
        case GridItem::Text:
            p.setPen(text);
            TextOut(p, item.at.x(), item.at.y(), item.text);
            p.setPen(linePen);
            break;
        case GridItem::VerticalText:
            p.save();
            p.setPen(text);
            p.translate(item.at);
            p.rotate(-90);
            TextOut(p, -p.fontMetrics().horizontalAdvance(item.text) / 2, 0, item.text);
            p.restore();
            break;
        }
    }
}

} // namespace controls
