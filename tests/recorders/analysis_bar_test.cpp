// The cursor, the range and the fit under the recorder tabs' diagrams, driven by the keys and
// the mouse as a pupil uses them; the recorder draws into the diagram's image, the bar only
// over it.
#include "recorder_fixture.h"

#include "controls/axis_label.h"
#include "controls/diagramm.h"
#include "recorders/analysis_bar.h"
#include "recorders/analysis_zoom.h"
#include "recorders/bit_recorder_page.h"
#include "recorders/time_channels.h"
#include "recorders/time_recorder_page.h"
#include "recorders/xy_recorder_page.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>

#include <gmock/gmock.h>

namespace recorders_test {
namespace {

using namespace recorders;
using ::testing::HasSubstr;

// Pages run on the virtual clock `now` and the simulated readings in `bus`. Tests call the timer
// handlers themselves, so a recording of 10 s takes no real time and gives the same samples on
// every run.
class AnalysisBarTest : public RecorderFixture {
protected:
    // Callbacks that do nothing: what the pages report to their surroundings plays no part here.
    RecorderServices services{[](const QString&) {}, [] {}};

    // " 10 Sekunden" of A rising by one count a tick and B at 1 V.
    void RecordRamp(TimeRecorderPage& page) {
        // The click takes the first sample, so A must be 0 before it. Clock and input then move
        // before each handler call, which makes sample k read k counts at k * 20 ms: sample 51 is
        // 1.02 s and 1 V. After 255 counts, at 5.1 s, A falls back to 0 and rises again. The page
        // ends the loop by stopping its own timer.
        int tick = 0;
        bus->a = 0;
        bus->b = 51;
        page.ButtonYT->click();
        while (page.YTtimer->isActive()) {
            now += 20;
            bus->a = ++tick % 256;
            page.YTtimerTimer();
        }
    }
    // The fixed size and the processed events give the diagram its final layout before a test
    // converts values to pixels or grabs the picture.
    static void Show(RecorderPage& page) {
        page.resize(600, 560);
        page.show();
        QApplication::processEvents();
    }
    // Sends real key events to the widget, one press and release per step, so moving by 51 samples
    // is 51 presses.
    static void Press(QWidget* target, Qt::Key key, int times = 1,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(target, key, modifiers);
    }
};

TEST_F(AnalysisBarTest, KeysMoveTheCursorAndMarkARangeWithItsFigures) {
    TimeRecorderPage page(services);
    page.ytchannel->setCurrentIndex(kChannelAB);
    Show(page);
    RecordRamp(page);
    AnalysisBar* bar = page.Analysis();
    // Without a cursor the first press lands on sample 0 and does not step past it; the 51 presses
    // that follow therefore end on sample 51.
    Press(page.ytDiagram, Qt::Key_Right); // the first sample
    EXPECT_EQ(bar->readout->text(), "t = 0,00 s   A = 0,00 V   B = 1,00 V");
    Press(page.ytDiagram, Qt::Key_Right, 51);
    EXPECT_EQ(bar->readout->text(), "t = 1,02 s   A = 1,00 V   B = 1,00 V");
    // A screen reader speaks names: the reading is in the focused diagram's and the readout's.
    EXPECT_EQ(page.ytDiagram->accessibleName(), "Diagramm: t = 1,02 s   A = 1,00 V   B = 1,00 V");
    EXPECT_EQ(bar->readout->accessibleName(),
              "Messwert am Cursor: t = 1,02 s   A = 1,00 V   B = 1,00 V");
    // A cursor alone is nothing to zoom to; that needs a marked range.
    EXPECT_FALSE(bar->zoomButton->isEnabled());
    // The range runs from sample 51 to 151, that is 1.02 to 3.02 s. A goes from 51 to 151 counts,
    // 1.00 to 2.96 V, with a mean of 101 counts or 1.98 V.
    Press(page.ytDiagram, Qt::Key_Right, 100, Qt::ShiftModifier);
    EXPECT_EQ(bar->rangeText->text(),
              "Δt = 2,00 s\n"
              "A: Min 1,00 V   Max 2,96 V   Mittel 1,98 V   Änderung 1,96 V\n"
              "B: Min 1,00 V   Max 1,00 V   Mittel 1,00 V   Änderung 0,00 V");

    // 1,02 to 3,02 s widens to whole divisions of 0,2 s.
    bar->zoomButton->click();
    EXPECT_DOUBLE_EQ(page.ytDiagram->Xmin(), 1.0);
    EXPECT_NEAR(page.ytDiagram->Xmax(), 3.2, 1e-9);
    EXPECT_DOUBLE_EQ(page.ytDiagram->Xdiv(), 0.2);
    EXPECT_TRUE(bar->allButton->isEnabled());
    bar->allButton->click();
    EXPECT_DOUBLE_EQ(page.ytDiagram->Xmin(), 0);
    EXPECT_DOUBLE_EQ(page.ytDiagram->Xmax(), 10);

    // The range is a line of 50 counts a second: 0,98039 V/s.
    bar->fitKind->setCurrentIndex(static_cast<int>(FitKind::Linear));
    // The range survived zooming in and out, and the fit uses its samples alone. The whole
    // recording would give another line, because A drops back to 0 at 5.12 s.
    bar->fitButton->click();
    EXPECT_EQ(bar->fitText->text(), "y = m·t + b     m = 0,98039 V/s     b = 0 V     R² = 1");
    bar->copyFitButton->click();
    // The clipboard gets one line per parameter, where the label puts them side by side.
    EXPECT_EQ(QApplication::clipboard()->text(), "y = m·t + b\nm = 0,98039 V/s\nb = 0 V\nR² = 1");

    EXPECT_THAT(bar->rangeText->accessibleName().toStdString(),
                HasSubstr("Markierter Bereich: Δt = 2,00 s\nA: Min 1,00 V"));
    EXPECT_THAT(page.ytDiagram->accessibleName().toStdString(), HasSubstr("; Δt = 2,00 s"));
    EXPECT_EQ(bar->fitText->accessibleName(), "Ergebnis der Anpassung: " + bar->fitText->text());
    // Escape removes the range, and the accessible name falls back to its bare title, so that no
    // old figures are read out.
    Press(page.ytDiagram, Qt::Key_Escape);
    EXPECT_EQ(bar->rangeText->text(), "");
    EXPECT_EQ(bar->rangeText->accessibleName(), "Markierter Bereich");

    // Umschalt+Bild ab marks a twentieth of the recording at once.
    Press(page.ytDiagram, Qt::Key_Home);
    Press(page.ytDiagram, Qt::Key_PageDown, 1, Qt::ShiftModifier);
    // Dereferencing an empty optional is undefined, so the test ends here if nothing was marked. A
    // twentieth of the 10 s is 0.5 s.
    ASSERT_TRUE(bar->Cursor().Range().has_value());
    EXPECT_DOUBLE_EQ(bar->Cursor().Range()->from, 0);
    EXPECT_NEAR(bar->Cursor().Range()->to, 0.5, 1e-9);
}

// The fitted curve and the cursor lie over the image, which keeps what the recorder drew.
TEST_F(AnalysisBarTest, OverlayLeavesTheDiagramsImageAlone) {
    TimeRecorderPage page(services);
    Show(page);
    RecordRamp(page);
    page.ytDiagram->Repaint();
    // Taken before cursor and fit exist, as the state the image must still have afterwards.
    const QImage drawn = page.ytDiagram->Image().copy();
    Press(page.ytDiagram, Qt::Key_End);
    page.Analysis()->fitKind->setCurrentIndex(static_cast<int>(FitKind::Quadratic));
    page.Analysis()->fitButton->click();
    EXPECT_THAT(page.Analysis()->fitText->text().toStdString(), HasSubstr("R² = "));
    QApplication::processEvents();
    EXPECT_EQ(page.ytDiagram->Image(), drawn);
    // grab() renders the widget with its overlay. The format is converted first because images of
    // different formats would count as unequal anyway, and the check would then prove nothing.
    EXPECT_NE(page.ytDiagram->grab().toImage().convertToFormat(drawn.format()), drawn);
}

TEST_F(AnalysisBarTest, MouseReadsTheNearestSampleAndDragsARange) {
    TimeRecorderPage page(services);
    Show(page);
    RecordRamp(page);
    TDiagramm* diagram = page.ytDiagram;
    const int y = diagram->YToPixel(2.5);
    QTest::mouseMove(diagram, QPoint(diagram->XToPixel(3.2), y));
    QApplication::processEvents();
    const QString at = page.Analysis()->readout->text();
    // The position is rounded to a whole pixel, so the nearest sample may lie just before or just
    // after 3.2 s.
    EXPECT_TRUE(at.startsWith("t = 3,1") || at.startsWith("t = 3,2")) << at.toStdString();
    QTest::mousePress(diagram, Qt::LeftButton, {}, QPoint(diagram->XToPixel(2), y));
    // QTest moves the mouse without buttons; a drag holds the left one.
    const QPoint to(diagram->XToPixel(6), y);
    // A move has no button that caused it, hence NoButton, but the left one is listed as held.
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QMouseEvent drag(QEvent::MouseMove, to, diagram->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(diagram, &drag);
    QTest::mouseRelease(diagram, Qt::LeftButton, {}, QPoint(diagram->XToPixel(6), y));
    const auto range = page.Analysis()->Cursor().Range();
    ASSERT_TRUE(range.has_value());
    // Pixel rounding again: 0.1 s is five samples.
    EXPECT_NEAR(range->from, 2, 0.1);
    EXPECT_NEAR(range->to, 6, 0.1);
}

TEST_F(AnalysisBarTest, BitAndXyRecordersReadTheirOwnValues) {
    BitRecorderPage bits(services);
    Show(bits);
    // 129 is 128 + 1, so E7 and E0 are set. The click alone takes the first sample; no timer call
    // is needed.
    bus->inputs = 129;
    bits.ButtonDD->click();
    Press(bits.ddDiagram, Qt::Key_Right);
    EXPECT_EQ(bits.Analysis()->readout->text(), "t = 0,00 s   E7…E0 = 1 0 0 0 0 0 0 1");

    XyRecorderPage xy(services);
    Show(xy);
    // A is the abscissa and B the ordinate: 61 / 51 gives 1.20 V, 129 / 51 gives 2.53 V.
    bus->a = 61;
    bus->b = 129;
    xy.ButtonXY->click();
    Press(xy.xyDiagram, Qt::Key_Right);
    EXPECT_EQ(xy.Analysis()->readout->text(), "X = 1,20 V   Y = 2,53 V");
    // The same button stops the recording it started.
    xy.ButtonXY->click();
}

// A new recording is not the old one: nothing of the old cursor, range, zoom or fit stays,
// and "Anpassen" waits for samples on every page.
TEST_F(AnalysisBarTest, StartClearsWhatBelongedToTheLastRecording) {
    TimeRecorderPage ty(services);
    BitRecorderPage bits(services);
    XyRecorderPage xy(services);
    // The tick moves the clock by the step of its recorder, then calls the handler. For XY it also
    // raises A, because A is the abscissa there: with one and the same x in every point a linear
    // fit has no solution.
    const struct {
        RecorderPage& page;
        TDiagramm* diagram;
        QPushButton* start;
        std::function<void()> tick;
    } pages[] = {
        {ty, ty.ytDiagram, ty.ButtonYT, [&] { now += 20, ty.YTtimerTimer(); }},
        {bits, bits.ddDiagram, bits.ButtonDD, [&] { now += 40, bits.DDTimerTimer(); }},
        {xy, xy.xyDiagram, xy.ButtonXY, [&] { ++bus->a, now += 20, xy.xytimerTimer(); }},
    };
    for (const auto& p : pages) {
        // Names the page in failure messages, as the three share one loop body.
        const char* name = p.page.metaObject()->className();
        Show(p.page);
        AnalysisBar* bar = p.page.Analysis();
        EXPECT_FALSE(bar->fitButton->isEnabled()) << name;
        EXPECT_FALSE(bar->copyFitButton->isEnabled()) << name;
        // Pages share the bus, so A is set back for each of them; in the XY recorder x then runs
        // from 10 to 20 counts.
        bus->a = 10;
        p.start->click();
        for (int i = 0; i < 10; ++i)
            p.tick();
        // A click on a recorder that has already stopped would start a new recording and clear the
        // samples, so the caption is asked first.
        if (p.start->text() == kCaptionStop) p.start->click();
        EXPECT_TRUE(bar->fitButton->isEnabled()) << name;
        Press(p.diagram, Qt::Key_Right);
        // Five steps from the first sample mark six samples, more than the two a line needs.
        Press(p.diagram, Qt::Key_Right, 5, Qt::ShiftModifier);
        // Read before zooming, as the limits the second start has to restore.
        const double wholeMin = p.diagram->Xmin(), wholeMax = p.diagram->Xmax();
        bar->zoomButton->click();
        EXPECT_TRUE(bar->allButton->isEnabled()) << name;
        bar->fitKind->setCurrentIndex(static_cast<int>(FitKind::Linear));
        bar->fitButton->click();
        EXPECT_TRUE(bar->copyFitButton->isEnabled()) << name;

        // The second start. By now there is a cursor, a range, a zoom and a fit, and the checks
        // below go through them one by one.
        p.start->click();
        EXPECT_FALSE(bar->Cursor().HasCursor()) << name;
        EXPECT_FALSE(bar->Cursor().Range().has_value()) << name;
        EXPECT_EQ(bar->readout->text(), "") << name;
        EXPECT_EQ(bar->rangeText->text(), "") << name;
        EXPECT_EQ(bar->fitText->text(), "") << name;
        EXPECT_FALSE(bar->copyFitButton->isEnabled()) << name;
        EXPECT_FALSE(bar->allButton->isEnabled()) << name;
        EXPECT_EQ(p.diagram->Xmin(), wholeMin) << name;
        EXPECT_EQ(p.diagram->Xmax(), wholeMax) << name;
        // Nothing is drawn over the new recording.
        p.diagram->clearFocus();
        // The focus was taken away first, since its frame is painted over the image too and would
        // make the two pictures differ.
        p.diagram->Repaint();
        EXPECT_EQ(p.diagram->grab().toImage().convertToFormat(p.diagram->Image().format()),
                  p.diagram->Image())
            << name;
        // Ends the second recording before the next page uses the same bus and clock.
        if (p.start->text() == kCaptionStop) p.start->click();
    }
}

// Over 0,8 to 1,6 s the diagram's own step, a tenth, would be 0,08 s, labelled 1.1 twice.
TEST_F(AnalysisBarTest, AZoomedAxisHasWholeDivisionsWithDistinctLabels) {
    // The limits move outwards to whole divisions: 0.83 to 1.57 becomes 0.8 to 1.6 in steps of
    // 0.1, and 120 to 600 becomes 100 to 600 in steps of 50.
    const struct {
        double from, to;
        ZoomAxis axis;
    } cases[] = {
        {0.8, 1.6, {0.8, 1.6, 0.1}},
        {0.83, 1.57, {0.8, 1.6, 0.1}},
        {1.02, 3.02, {1.0, 3.2, 0.2}},
        // Labels of a minimum of 1 have one decimal: a finer step would repeat them.
        {1.0, 1.16, {1.0, 1.2, 0.1}},
        {120, 600, {100, 600, 50}},
    };
    for (const auto& c : cases) {
        const ZoomAxis axis = ZoomAxisFor(c.from, c.to);
        EXPECT_NEAR(axis.min, c.axis.min, 1e-9) << c.from << "-" << c.to;
        EXPECT_NEAR(axis.max, c.axis.max, 1e-9) << c.from << "-" << c.to;
        EXPECT_NEAR(axis.div, c.axis.div, 1e-12) << c.from << "-" << c.to;
        const int decimals = controls::LinearAxisDecimals(axis.min, axis.div);
        // A set drops duplicates, so its size equals the count exactly when the labels are
        // distinct; 0.8 to 1.6 by 0.1 must give nine.
        std::set<std::string> labels;
        int count = 0;
        // Adding the division repeatedly gathers rounding errors; the margin of 1e-9 keeps the
        // last label from being lost to them.
        for (double v = axis.min; v <= axis.max + 1e-9; v += axis.div, ++count)
            labels.insert(controls::FormatAxisLabel(v, decimals, 0));
        EXPECT_EQ(static_cast<int>(labels.size()), count) << c.from << "-" << c.to;
    }
}

// The list names each kind by its --fit word, over the page's own abscissa.
TEST_F(AnalysisBarTest, KindsAreListedByNameOverThePagesAbscissa) {
    TimeRecorderPage ty(services);
    XyRecorderPage xy(services);
    Show(ty);
    Show(xy);
    EXPECT_EQ(ty.Analysis()->fitKind->itemText(0), "linear: y = m·t + b");
    EXPECT_EQ(xy.Analysis()->fitKind->itemText(0), "linear: y = m·x + b");
    // The entries must stand in the order of FitKind, as the enumerator's value is used as the
    // index here and when a test selects a kind.
    EXPECT_EQ(xy.Analysis()->fitKind->itemText(static_cast<int>(FitKind::Exponential)),
              "exponentiell: y = C + A·e^(−(x − x₀)/τ)");
}

// The frame shows where the keys go, and only then: without the focus the pixels stay.
TEST_F(AnalysisBarTest, TheDiagramShowsAFocusFrameOnlyWithTheFocus) {
    TimeRecorderPage page(services);
    Show(page);
    // A widget has the focus only while its window is the active one.
    page.activateWindow();
    // Repaints the image before grabbing the widget, so that both sides of the comparison are up
    // to date and in the same format.
    const auto shown = [&] {
        page.ytDiagram->Repaint();
        return page.ytDiagram->grab().toImage().convertToFormat(page.ytDiagram->Image().format());
    };
    page.ytDiagram->clearFocus();
    EXPECT_EQ(shown(), page.ytDiagram->Image());
    page.ytDiagram->setFocus();
    QApplication::processEvents();
    // Without this check a focus that never arrived would look like a missing frame.
    ASSERT_TRUE(page.ytDiagram->hasFocus());
    EXPECT_NE(shown(), page.ytDiagram->Image());
}

TEST_F(AnalysisBarTest, EverythingHasANameForTheScreenReader) {
    TimeRecorderPage page(services);
    AnalysisBar* bar = page.Analysis();
    // The list type is spelled out because the pointers have different classes, from which no
    // common type can be deduced. The buttons below share one class and need no such help; for
    // them the visible text is what is checked.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{bar->readout, bar->rangeText, bar->fitChannel,
                                         bar->fitKind, bar->fitText, page.ytDiagram})
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->metaObject()->className();
    for (QPushButton* button :
         {bar->zoomButton, bar->allButton, bar->fitButton, bar->copyFitButton})
        EXPECT_FALSE(button->text().isEmpty());
    // StrongFocus lets the diagram take the focus by Tab as well as by a click, so its keys can be
    // reached without a mouse.
    EXPECT_EQ(page.ytDiagram->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(bar->fitKind->count(), kFitKindCount);
}

} // namespace
} // namespace recorders_test
