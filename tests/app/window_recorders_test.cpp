// The three recorder pages inside the window: recording from the simulation on the window's
// timers, the "Schreibe" clicks of a running program, and the page rule for xytimer.
#include "window_fixture.h"

#include "controls/diagramm.h"
#include "editor/program_page.h"
#include "lang/run_control.h"
#include "recorders/bit_recorder_page.h"
#include "recorders/time_recorder_page.h"
#include "recorders/xy_recorder_page.h"

#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>

namespace {

int RedPixels(const TDiagramm* diagram) {
    const QImage image = diagram->Image().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 0)) ++count;
    return count;
}

int Simulated(int channel, std::uint32_t clock) {
    return device::SimulatedAnalog(channel, clock, 1.0);
}

TEST_F(WindowTest, TimeRecordingFromTheSimulationCompletesAndFillsTheDiagram) {
    recorders::TimeRecorderPage* page = form->TabSheet3;
    ASSERT_EQ(form->ytDiagram, page->ytDiagram);
    ASSERT_EQ(form->YTtimer, page->YTtimer);
    form->show();
    form->PageControl1->setCurrentWidget(page);
    ASSERT_EQ(RedPixels(form->ytDiagram), 0);

    page->ButtonYT->click();
    EXPECT_EQ(page->ButtonYT->text(), "&Stop");
    EXPECT_EQ(form->StatusBar1->currentMessage(), " TY-Schreiber gestartet");
    EXPECT_EQ(form->YTtimer->interval(), 20);
    // The window's event loop drives the tick; the clock stays where the test puts it.
    QSignalSpy ticks(form->YTtimer, &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(30000));
    ASSERT_GE(page->Recorder().Count(), 2);
    while (page->ButtonYT->text() == "&Stop" && now < 20000) {
        now += 20;
        page->YTtimerTimer();
    }

    EXPECT_EQ(page->ButtonYT->text(), "&Start");
    EXPECT_FALSE(form->YTtimer->isActive());
    EXPECT_EQ(form->StatusBar1->currentMessage(), " TY-Schreiber beendet");
    const auto samples = page->Recorder().Samples();
    ASSERT_EQ(samples.size(), 501u);
    for (const recorders::TimeSample& s : samples) {
        ASSERT_EQ(s.a, Simulated(1, static_cast<std::uint32_t>(s.t))) << s.t;
        ASSERT_EQ(s.b, Simulated(2, static_cast<std::uint32_t>(s.t))) << s.t;
    }
    const int drawn = RedPixels(form->ytDiagram);
    EXPECT_GT(drawn, 500);
    // A repaint draws the curve again from the buffer.
    form->ytDiagram->Repaint();
    EXPECT_GT(RedPixels(form->ytDiagram), drawn / 2);
}

TEST_F(WindowTest, XyAndBitRecordersRecordFromTheSimulation) {
    now = 2500;
    form->TabSheet4->ButtonXY->click();
    form->TabSheet5->ButtonDD->click();
    EXPECT_EQ(form->StatusBar1->currentMessage(), " Bit-Schreiber gestartet");
    now = 5000;
    form->TabSheet4->xytimerTimer();
    form->TabSheet5->DDTimerTimer();

    const auto points = form->TabSheet4->Recorder().Points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, Simulated(1, 2500));
    EXPECT_EQ(points[0].y, Simulated(2, 2500));
    EXPECT_EQ(points[1].x, Simulated(1, 5000));
    EXPECT_EQ(points[1].y, Simulated(2, 5000));
    // Without an I2C input port the inputs are channel A.
    const auto bits = form->TabSheet5->Recorder().Samples();
    ASSERT_EQ(bits.size(), 2u);
    EXPECT_EQ(bits[0].inputs, Simulated(1, 2500));
    EXPECT_EQ(bits[1].inputs, Simulated(1, 5000));
    EXPECT_EQ(bits[1].t, 2500);
}

TEST_F(WindowTest, SchreibeLinesOfARunningProgramClickTheRecorderButtons) {
    Open(WriteProgram("schreiber.tvp",
                      {"PROGRAMM", " Schreibe TY-SCHREIBER", " Schreibe XY-SCHREIBER",
                       " Schreibe BIT-SCHREIBER", "ENDE."}));
    QPushButton* run = form->TabSheet6->TabSheetRUN->ButtonRUN;
    run->click();
    for (int step = 0; step < 10 && run->text() == "&Stop"; ++step)
        form->Run().TimerRunTimer();
    ASSERT_EQ(run->text(), "&Start");

    EXPECT_EQ(form->TabSheet3->ButtonYT->text(), "&Stop");
    EXPECT_TRUE(form->YTtimer->isActive());
    EXPECT_EQ(form->TabSheet3->Recorder().Count(), 1);
    EXPECT_EQ(form->TabSheet5->ButtonDD->text(), "&Stop");
    EXPECT_TRUE(form->DDTimer->isActive());
    // The XY recorder records on the program page too, on its own timer.
    EXPECT_EQ(form->ButtonXY->text(), "&Stop");
    EXPECT_EQ(form->TabSheet4->Recorder().Count(), 1);
    EXPECT_TRUE(form->xytimer->isActive());
    now += 1000;
    QSignalSpy xyTicks(form->xytimer, &QTimer::timeout);
    ASSERT_TRUE(xyTicks.wait(30000));
    EXPECT_EQ(form->TabSheet4->Recorder().Count(), 2);
}

// xytimer runs exactly while the XY page is shown or a recording runs, whichever way the
// recording started or ended and whatever page is shown then.
TEST_F(WindowTest, XyTimerFollowsTheRecordingOnEveryPage) {
    QTabWidget* pages = form->PageControl1;
    recorders::XyRecorderPage* xy = form->TabSheet4;
    pages->setCurrentIndex(3);
    EXPECT_TRUE(form->xytimer->isActive());
    xy->ButtonXY->click();
    pages->setCurrentIndex(5);
    EXPECT_TRUE(form->xytimer->isActive());
    xy->ButtonXY->click();
    EXPECT_FALSE(form->xytimer->isActive());

    xy->ButtonXY->click(); // as "Schreibe XY-Schreiber" does on another page
    EXPECT_TRUE(form->xytimer->isActive());
    pages->setCurrentIndex(3);
    pages->setCurrentIndex(1);
    EXPECT_TRUE(form->xytimer->isActive());
    xy->ButtonXY->click();
    EXPECT_FALSE(form->xytimer->isActive());
    pages->setCurrentIndex(3);
    xy->ButtonXY->click();
    xy->ButtonXY->click();
    EXPECT_TRUE(form->xytimer->isActive()); // stopped on its own page: the marker goes on
}

} // namespace
