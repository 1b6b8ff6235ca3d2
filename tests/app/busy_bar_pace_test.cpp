// The paced busy bar: its block moves one place per step while the bar is busy, a bar with a
// range looks as the desktop style draws it, and nothing moves while the bar is hidden.
#include "app/busy_bar_pace.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

int HighlightColumns(const QImage& image) {
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    int columns = 0;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, image.height() / 2) == highlight) ++columns;
    return columns;
}

int FirstHighlightColumn(const QImage& image) {
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, image.height() / 2) == highlight) return x;
    return -1;
}

TEST(BusyBarPace, BusyBlockMovesOnePlacePerStepOnlyWhileShown) {
    QProgressBar bar;
    bar.setTextVisible(false);
    bar.resize(240, 20);
    bar.setRange(0, 0);
    auto* pace = new app::BusyBarPace(&bar, 500);
    EXPECT_FALSE(pace->Moving());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_TRUE(pace->Moving());

    for (int step = 0; step < 6; ++step) // half way across
        pace->Step();
    const QImage first = bar.grab().toImage();
    pace->Step();
    const QImage second = bar.grab().toImage();
    EXPECT_GE(HighlightColumns(first), 240 / 4 - 4);
    EXPECT_GT(FirstHighlightColumn(second), FirstHighlightColumn(first));

    bar.hide();
    EXPECT_FALSE(pace->Moving());
}

TEST(BusyBarPace, BarWithARangeLooksAsTheStyleDrawsIt) {
    QProgressBar plain;
    QProgressBar paced;
    for (QProgressBar* bar : {&plain, &paced}) {
        bar->resize(240, 20);
        bar->setRange(0, 100);
        bar->setValue(40);
    }
    new app::BusyBarPace(&paced, 500);
    EXPECT_EQ(plain.grab().toImage(), paced.grab().toImage());
}

} // namespace
