#pragma once

// Axis kinds of a diagram, X named first: Lin linear, Log decadic logarithmic.
enum class TDiaType { XLinYLin, XLinYLog, XLogYLin, XLogYLog };

namespace controls {

inline bool XIsLog(TDiaType t) {
    return t == TDiaType::XLogYLin || t == TDiaType::XLogYLog;
}
inline bool YIsLog(TDiaType t) {
    return t == TDiaType::XLinYLog || t == TDiaType::XLogYLog;
}

// The range a diagram maps with: established by its last paint with valid ranges.
struct AxisRange {
    double min = 0;
    double max = 5;
    double step = 0;
};

struct PlotRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// How far v lies from min towards max; a logarithmic axis measures in decades.
double AxisFraction(const AxisRange& axis, bool log, double v);

// round(extent * fraction), saturated: a point far outside the range, or one a logarithmic axis
// cannot place (zero, negative), still lands well outside the plot instead of overflowing.
int PixelOffset(int extent, double fraction);

struct DiagramScale {
    PlotRect plot;
    AxisRange x;
    AxisRange y;
    bool xLog = false;
    bool yLog = false;

    int XToPixel(double v) const {
        return plot.left + PixelOffset(plot.width, AxisFraction(x, xLog, v));
    }
    int YToPixel(double v) const {
        return plot.top + plot.height - PixelOffset(plot.height, AxisFraction(y, yLog, v));
    }
};

} // namespace controls
