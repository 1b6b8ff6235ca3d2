#include "controls/diagram_grid.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

using controls::GridItem;
using controls::GridPlan;
using controls::GridRequest;
using controls::PlanGrid;

namespace {

// The default diagram: 300 x 200 with borders 50, 30, 30, 50.
GridRequest Request(double xmin, double xmax, double xdiv, double ymin, double ymax, double ydiv) {
    GridRequest r;
    r.xmin = xmin;
    r.xmax = xmax;
    r.xdiv = xdiv;
    r.ymin = ymin;
    r.ymax = ymax;
    r.ydiv = ydiv;
    r.plot = {50, 30, 220, 120};
    r.captionX = "s";
    r.captionY = "V";
    return r;
}

struct Summary {
    std::vector<QString> xLabels; // in drawing order
    std::vector<QString> yLabels;
    std::vector<QString> captions;
    int vertical = 0; // lines, axes included
    int horizontal = 0;
};

// The X axis is planned first and ends with its caption; the Y axis follows.
Summary Summarise(const GridPlan& plan, const GridRequest& r) {
    Summary s;
    bool yAxis = false;
    for (const GridItem& item : plan.items) {
        if (item.kind == GridItem::Line) {
            if (item.line.x1() == item.line.x2()) ++s.vertical;
            if (item.line.y1() == item.line.y2()) ++s.horizontal;
        } else if (!yAxis && item.text == r.captionX) {
            s.captions.push_back(item.text);
            yAxis = true;
        } else if (yAxis && item.text == r.captionY) {
            s.captions.push_back(item.text);
        } else {
            (yAxis ? s.yLabels : s.xLabels).push_back(item.text);
        }
    }
    return s;
}

std::vector<QString> Labels(std::initializer_list<const char*> texts) {
    std::vector<QString> v;
    for (const char* t : texts)
        v.push_back(t);
    return v;
}

class DiagramGrid : public testing::Test {
protected:
    QFont font{"Arial", 9};
    QFontMetrics fm{font};
    Summary Plan(const GridRequest& r) { return Summarise(PlanGrid(r, fm), r); }
};

TEST_F(DiagramGrid, TenthOfTheRangeGivesWholeXAndHalfYSteps) {
    const GridRequest r = Request(0, 10, 0, 0, 5, 0);
    const GridPlan plan = PlanGrid(r, fm);
    ASSERT_TRUE(plan.valid);
    EXPECT_DOUBLE_EQ(plan.x.step, 1);
    EXPECT_DOUBLE_EQ(plan.y.step, 0.5);
    const Summary s = Summarise(plan, r);
    EXPECT_EQ(s.xLabels, Labels({"  0", "  1", "  2", "  3", "  4", "  5", "  6", "  7", "  8",
                                 "  9", " 10"}));
    EXPECT_EQ(s.yLabels, Labels({" 0.0", " 0.5", " 1.0", " 1.5", " 2.0", " 2.5", " 3.0", " 3.5",
                                 " 4.0", " 4.5", " 5.0"}));
    EXPECT_EQ(s.vertical, 11 + 1);   // grid and Y axis
    EXPECT_EQ(s.horizontal, 11 + 1); // grid and X axis
    EXPECT_EQ(s.captions, Labels({"s", "V"}));
}

TEST_F(DiagramGrid, WholeYStepHasNoDecimals) {
    const Summary s = Plan(Request(0, 10, 0, 0, 8, 1));
    EXPECT_EQ(s.yLabels,
              Labels({"   0", "   1", "   2", "   3", "   4", "   5", "   6", "   7", "   8"}));
}

struct ToleranceCase {
    double min;
    double max;
    double step;
    int lines;
};

// The running value may pass the maximum by up to 1 % of it and still get its line.
TEST_F(DiagramGrid, LastLineWithinOnePercentOfTheMaximum) {
    const ToleranceCase cases[] = {
        {0, 0.3, 0.1, 4},                   // 0.1 + 0.1 + 0.1 = 0.30000000000000004
        {0, 9.95, 2.5, 5},                  // 10 is 0.5 % past the maximum
        {0, 9.8, 2.5, 4},                   // 10 is 2 % past it
        {0, 10, 3, 4},     {-10, -5, 1, 6}, // a negative maximum keeps its last line
        {-1, 0, 0.1, 11},                   // the sum ends a hair below zero
    };
    for (const ToleranceCase& c : cases) {
        const Summary s = Plan(Request(c.min, c.max, c.step, 0, 100, 0));
        EXPECT_EQ(s.vertical - 1, c.lines) << "max " << c.max << " step " << c.step;
        EXPECT_EQ(static_cast<int>(s.xLabels.size()), c.lines);
    }
}

TEST_F(DiagramGrid, PlacesNumbersAndCaptionsAroundThePlot) {
    const GridRequest r = Request(0, 10, 0, 0, 5, 0);
    const GridPlan plan = PlanGrid(r, fm);
    const int wW = fm.horizontalAdvance("W");
    std::vector<QPoint> at;
    for (const GridItem& item : plan.items)
        if (item.kind == GridItem::Text) at.push_back(item.at);
    ASSERT_EQ(at.size(), 11u + 1 + 11 + 1);
    // The first X number centred under x = 0 (pixel 50), 4 below the plot.
    EXPECT_EQ(at[0], QPoint(50 - fm.horizontalAdvance("  0") / 2 - 3, 154));
    // X caption right-aligned with the plot, below the numbers.
    EXPECT_EQ(at[11], QPoint(270 - fm.horizontalAdvance("s") + 4, 150 + fm.height() + 4));
    // The first Y number left of y = 0 (pixel 150), vertically centred on it.
    EXPECT_EQ(at[12], QPoint(50 - fm.horizontalAdvance(" 0.0") - wW / 2, 150 - fm.height() / 2));
    // Y caption at the top of the control.
    EXPECT_EQ(at[23], QPoint(50 - fm.horizontalAdvance("V") - wW / 2 + 4, 4));
}

TEST_F(DiagramGrid, InvalidRangesPlanNothingAndKeepNoRanges) {
    const GridRequest equal = Request(5, 5, 0, 0, 100, 0);
    const GridRequest invertedY = Request(0, 100, 0, 10, 0, 0);
    const GridRequest notANumber = Request(0, std::nan(""), 0, 0, 100, 0);
    GridRequest logFromZero = Request(0, 100, 0, 1, 100, 0);
    logFromZero.xLog = true;
    GridRequest logNegativeY = Request(1, 100, 0, -1, 100, 0);
    logNegativeY.yLog = true;
    for (const GridRequest& r : {equal, invertedY, notANumber, logFromZero, logNegativeY}) {
        const GridPlan plan = PlanGrid(r, fm);
        EXPECT_FALSE(plan.valid);
        EXPECT_TRUE(plan.items.empty());
    }
}

TEST_F(DiagramGrid, LogXLabelsThePowersAndLinesTheMultiples) {
    GridRequest r = Request(1, 1000, 0, 0, 100, 0);
    r.xLog = true;
    const Summary s = Plan(r);
    // Powers 1 to 1000, then the maximum once more at the right end.
    EXPECT_EQ(s.xLabels, Labels({"  1", " 10", "100", "1000", "1000"}));
    EXPECT_EQ(s.vertical, 27 + 1); // 2..10, 20..100, 200..1000 and the Y axis
    EXPECT_EQ(s.captions, Labels({"s", "V"}));
}

TEST_F(DiagramGrid, LogYStopsBelowTheMaximumsDecadeAndShowsTheCaptionVertically) {
    GridRequest r = Request(0, 10, 0, 0.1, 100, 0);
    r.yLog = true;
    const GridPlan plan = PlanGrid(r, fm);
    const Summary s = Summarise(plan, r);
    EXPECT_EQ(s.yLabels, Labels({" 0.1", " 1.0", "10.0", "100.0"}));
    EXPECT_EQ(s.horizontal, 27 + 1);
    const GridItem& caption = plan.items.back();
    EXPECT_EQ(caption.kind, GridItem::VerticalText);
    EXPECT_EQ(caption.text, "V");
    EXPECT_EQ(caption.at, QPoint(50 - 2 * fm.height(), 30 + 60));
}

TEST_F(DiagramGrid, DegenerateStepsStayFinite) {
    // A step that no longer moves the running value, and one far too small for the range.
    for (const GridRequest& r :
         {Request(1e20, 2e20, 1, 0, 100, 0), Request(0, 1e9, 1e-9, 0, 100, 0),
          Request(0, std::numeric_limits<double>::infinity(), 0, 0, 100, 0)}) {
        const GridPlan plan = PlanGrid(r, fm);
        EXPECT_LE(plan.items.size(), 25000u);
    }
}

TEST_F(DiagramGrid, NegativeDecimalsGiveDistinctLabels) {
    const Summary s = Plan(Request(0.01, 0.015, 0.001, 0, 100, 0));
    EXPECT_EQ(s.xLabels, Labels({"0.010", "0.011", "0.012", "0.013", "0.014", "0.015"}));
}

} // namespace
