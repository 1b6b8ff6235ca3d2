// Deferred start-up work: it waits for the window's first paint, runs once, and never for a
// window that is gone.
#include "app/after_first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(AfterFirstPaint, RunsOnceAfterThePaintAndNotBefore) {
    PaintCounter window;
    window.resize(200, 100);
    int runs = 0;
    // Starts at -1 so that a callback that never ran differs from one that ran before any paint,
    // which would leave 0.
    int paintsSeen = -1;
    app::AfterFirstPaint(&window, [&] {
        ++runs;
        paintsSeen = window.paints;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "ran before the window was shown";

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 30000));
    EXPECT_GE(paintsSeen, 1);

    // Forces further paints after the callback has run, to show that a later paint does not start
    // it again.
    const int paints = window.paints;
    window.update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.paints > paints; }, 30000));
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_GE(window.paints, 2);
}

TEST(AfterFirstPaint, NothingRunsForAWindowClosedBeforeItsPaint) {
    int runs = 0;
    {
        // The scope destroys the window before the event loop gets a chance to paint it; runs
        // lives outside, so a late callback could still be counted during the wait below.
        PaintCounter window;
        window.resize(200, 100);
        app::AfterFirstPaint(&window, [&] { ++runs; });
        window.show();
    }
    QTest::qWait(100);
    EXPECT_EQ(runs, 0);
}

} // namespace
