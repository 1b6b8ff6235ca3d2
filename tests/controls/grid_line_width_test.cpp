// Grid lines at fractional scale factors: every line as wide as every other.
#include "controls/diagram_grid.h"

#include <QFont>
#include <QPainter>
#include <gtest/gtest.h>
#include <set>

namespace {

const QColor kGrid(0, 0, 200);

// Widths of the runs of grid colour along one device row and one device column.
std::set<int> RunWidths(const QImage& image, bool alongRow, int at) {
    std::set<int> widths;
    const int length = alongRow ? image.width() : image.height();
    int run = 0;
    for (int i = 0; i < length; ++i) {
        const QColor c = alongRow ? image.pixelColor(i, at) : image.pixelColor(at, i);
        if (c == kGrid) {
            ++run;
        } else if (run > 0) {
            widths.insert(run);
            run = 0;
        }
    }
    return widths;
}

TEST(GridLineWidth, EveryLineHasOneWholeDeviceWidthAtEachScale) {
    const struct {
        qreal dpr;
        int width; // device pixels
    } cases[] = {{1.0, 1}, {1.25, 1}, {1.5, 2}, {1.75, 2}, {2.0, 2}};
    for (const auto& c : cases) {
        controls::GridRequest request;
        request.xmin = 0;
        request.xmax = 10;
        request.ymin = 0;
        request.ymax = 10;
        request.plot = {40, 10, 333, 211};
        const controls::GridPlan plan = controls::PlanGrid(request, QFontMetrics(QFont(), nullptr));
        QImage image(QSize(400, 260) * c.dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(c.dpr);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            controls::PaintGrid(p, plan.items, kGrid, Qt::black);
        }
        // Between two lines, so that the row and the column cross lines only.
        const int middleRow = static_cast<int>((10 + 211 * 0.55) * c.dpr);
        const int middleColumn = static_cast<int>((40 + 333 * 0.55) * c.dpr);
        const std::set<int> across = RunWidths(image, true, middleRow);
        const std::set<int> down = RunWidths(image, false, middleColumn);
        EXPECT_EQ(across, std::set<int>{c.width}) << "vertical lines at scale " << c.dpr;
        EXPECT_EQ(down, std::set<int>{c.width}) << "horizontal lines at scale " << c.dpr;
    }
}

} // namespace
