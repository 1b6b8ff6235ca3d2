// The recorder diagrams on small screens and at large scale factors: the page scrolls, the plot
// keeps room for its numbers; at the default size the layout is the one it always was.
#include "window_fixture.h"

#include "app/window_scale.h"
#include "controls/diagramm.h"
#include "recorders/bit_recorder_page.h"
#include "recorders/time_recorder_page.h"
#include "recorders/xy_recorder_page.h"

#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

struct Recorder {
    int tab;
    TDiagramm* diagram;
};

std::vector<Recorder> Recorders(TForm1& form) {
    return {{2, form.ytDiagram}, {3, form.xyDiagram}, {4, form.ddDiagram}};
}

void ShowTab(TForm1& form, int tab) {
    form.PageControl1->setCurrentIndex(tab);
    QCoreApplication::processEvents();
}

int PlotHeight(const TDiagramm& d) {
    return d.YToPixel(d.Ymin()) - d.YToPixel(d.Ymax());
}

int YLabelCount(const TDiagramm& d) {
    const double range = d.Ymax() - d.Ymin();
    const double step = d.Ydiv() > 0 ? d.Ydiv() : range / 10;
    return static_cast<int>(std::lround(range / step)) + 1;
}

// Bands of rows with ink left of the plot, from just above its top to just below its bottom,
// where the x axis' numbers begin: each y label is one band while they stay apart; labels run
// together into fewer.
int YLabelBands(const TDiagramm& d) {
    const QImage image = d.Image().copy();
    const QRgb background = d.Color().rgb();
    const int right = d.XToPixel(d.Xmin()) - 1;
    const int top = d.YToPixel(d.Ymax()) - 6;
    const int bottom = d.YToPixel(d.Ymin()) + 5;
    int bands = 0;
    bool inBand = false;
    for (int y = top; y <= bottom; ++y) {
        bool ink = false;
        for (int x = 0; x < right && !ink; ++x)
            ink = image.pixel(x, y) != background;
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

} // namespace

// Made as large as the screen: 1024 x 768 and 800 x 600 at scale 2, 800 x 600 at 1.5, in
// logical pixels.
TEST_F(WindowTest, OnASmallScreenTheRecorderPagesScrollAndKeepTheirPlots) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const auto* scroller = static_cast<QScrollArea*>(form->centralWidget());
    for (const QSize screen : {QSize(512, 384), QSize(400, 300), QSize(533, 400)}) {
        form->resize(screen);
        for (const Recorder& r : Recorders(*form)) {
            ShowTab(*form, r.tab);
            const std::string where = std::to_string(screen.width()) + "x" +
                                      std::to_string(screen.height()) + " tab " +
                                      std::to_string(r.tab);
            EXPECT_EQ(form->size(), screen) << where;
            EXPECT_GE(PlotHeight(*r.diagram), 100) << where;
            EXPECT_EQ(YLabelBands(*r.diagram), YLabelCount(*r.diagram)) << where;
            // What does not fit is reached by scrolling.
            EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0) << where;
        }
    }
}

TEST_F(WindowTest, AtTheDefaultSizeTheRecorderPagesKeepTheirLayout) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (const Recorder& r : Recorders(*form)) {
        ShowTab(*form, r.tab);
        const QRect kept = r.diagram->geometry();
        EXPECT_EQ(YLabelBands(*r.diagram), YLabelCount(*r.diagram)) << r.tab;
        // The page needs no more than the default window gives it, and without its minimum the
        // diagram lies just where it does with it.
        const QWidget* page = form->PageControl1->widget(r.tab);
        EXPECT_LE(page->minimumSizeHint().height(), page->height()) << r.tab;
        const int minimum = r.diagram->minimumHeight();
        r.diagram->setMinimumHeight(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(r.diagram->geometry(), kept) << r.tab;
        r.diagram->setMinimumHeight(minimum);
        QCoreApplication::processEvents();
    }
}

// Zoomed in a small window, the plot keeps room for its numbers to grow (they grow with the
// diagram, as far as it is tall enough): the page scrolls instead of holding them small.
TEST_F(WindowTest, ZoomedTheRecorderPlotsGrowWithTheirNumbers) {
    const ConfigSandbox config;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Scale->SetZoomPercent(300);
    form->resize(760, 560);
    for (const Recorder& r : Recorders(*form)) {
        ShowTab(*form, r.tab);
        EXPECT_GE(PlotHeight(*r.diagram), 220) << r.tab;
        EXPECT_EQ(YLabelBands(*r.diagram), YLabelCount(*r.diagram)) << r.tab;
    }
    form->Scale->SetZoomPercent(100);
}
