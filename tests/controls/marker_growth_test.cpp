// The XY cursor on a large diagram: it grows with the diagram, and up to the reference size it
// keeps MarkerGroesse.
#include "controls/diagramm.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor kPoint(255, 0, 0);

// The box of the marker's pixels, drawn at the middle of the ranges.
QRect MarkerBox(QSize size) {
    TDiagramm diagram;
    diagram.resize(size);
    diagram.SetColorPoint(kPoint);
    diagram.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&diagram));
    QCoreApplication::processEvents();
    diagram.DrawMarker(50, 50);
    const QImage& image = diagram.Image();
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == kPoint) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(MarkerGrowth, TheCursorGrowsWithTheDiagram) {
    const QRect small = MarkerBox({529, 295});
    const QRect large = MarkerBox({1800, 900});
    ASSERT_FALSE(small.isEmpty());
    EXPECT_LE(small.width(), 2 * 3 + 1); // MarkerGroesse 3: the half-size
    EXPECT_GE(large.width(), 3 * small.width() - 3);
    EXPECT_GE(large.height(), 3 * small.height() - 3);
}

} // namespace
