/*
 * Runs an XyRecorder against the fixture's bus, clock, host and plot, and checks what it draws,
 * stores and reports. A test sets two raw readings, moves the clock on and ticks; Click starts or
 * stops a recording and, when starting, takes a reading itself. Readings reach the plot divided by
 * 51, so 102 is drawn at 2. Take hands over the plot commands since the last Take, which lets a
 * test check one step at a time.
 */
#include "recorder_fixture.h"

#include "recorders/xy_recorder.h"

#include <gmock/gmock.h>

namespace recorders_test {
namespace {

using recorders::XyRecorder;
using ::testing::ElementsAre;

class XyRecorderTest : public RecorderFixture {
protected:
    XyRecorder recorder{host, plot};

    void TickWith(int a, int b) {
        bus->a = a;
        bus->b = b;
        now += static_cast<std::uint32_t>(recorder.Interval());
        recorder.Tick();
    }
};

TEST_F(XyRecorderTest, MarkerFollowsTheInputsWhileIdle) {
    TickWith(51, 102);
    EXPECT_THAT(plot.Take(), ElementsAre(Marker(1, 2)));
    TickWith(102, 51);
    // The marker is drawn in XOR, so drawing it again at the old place (1, 2) erases it before it
    // appears at (2, 1).
    EXPECT_THAT(plot.Take(), ElementsAre(Marker(1, 2), Marker(2, 1)));
    EXPECT_EQ(recorder.Count(), 0);
    EXPECT_TRUE(host.statuses.empty());
    EXPECT_EQ(host.autoSaves, 0);
    EXPECT_DOUBLE_EQ(host.liveValues[recorders::LiveLabel::Y], 1.0);
}

TEST_F(XyRecorderTest, StoresOnlyChangedPoints) {
    TickWith(51, 102);
    bus->a = 51;
    bus->b = 102;
    recorder.Click(); // the first tick reads what the marker already shows
    EXPECT_TRUE(host.running);
    EXPECT_EQ(recorder.Count(), 0);
    EXPECT_EQ(host.ink, 0);
    EXPECT_FALSE(host.inkMarquee);

    // Three ticks give two points: the repeated (102, 102) is skipped, and one segment joins (2,
    // 2) to (2, 3).
    TickWith(102, 102);
    TickWith(102, 102);
    TickWith(102, 153);
    ASSERT_EQ(recorder.Count(), 2);
    EXPECT_EQ(recorder.Points()[0].x, 102);
    EXPECT_EQ(recorder.Points()[1].y, 153);
    EXPECT_EQ(host.LastStatus(), " Verbleibende XY-Messpunkte: 8191");
    EXPECT_THAT(plot.Lines(), ElementsAre(Line(2, 2, 2, 3)));

    TickWith(102, 153);
    EXPECT_EQ(recorder.Count(), 2);
    EXPECT_EQ(host.LastStatus(), " Verbleibende XY-Messpunkte: 8191");

    recorder.Click();
    EXPECT_FALSE(host.running);
    EXPECT_TRUE(host.inkMarquee);
    EXPECT_EQ(host.LastStatus(), " XY-Schreiber beendet");
}

// The old marker goes before the segment is drawn, so XOR cannot cut a gap into the line;
// the new marker comes last, on top of the segment's end.
TEST_F(XyRecorderTest, RecordingTickErasesTheMarkerThenDrawsTheSegmentThenTheMarker) {
    bus->a = 51;
    bus->b = 51;
    recorder.Click();
    // No tick came before the click, so there is no old marker to erase, and the click's reading
    // becomes the first point.
    EXPECT_THAT(plot.Take(), ElementsAre(PlotCommand{PlotCommand::Invalidate}, Marker(1, 1)));
    TickWith(102, 51);
    EXPECT_THAT(plot.Take(), ElementsAre(Marker(1, 1), Line(1, 1, 2, 1), Marker(2, 1)));
    EXPECT_EQ(recorder.Count(), 2);
}

// The point that uses up the ink counts, and the tick that stores it still saves it.
TEST_F(XyRecorderTest, StopsByItselfAfter8191Points) {
    recorder.SetInterval(recorders::XyRateInterval(2));
    recorder.Click();
    int ticks = 0;
    while (host.running && ticks < 10000) {
        ++ticks;
        // Neighbouring ticks give different pairs, such as (255, 0) and then (0, 1), so no tick is
        // skipped as unchanged.
        TickWith(ticks % 256, ticks / 256);
    }
    EXPECT_EQ(ticks, 8190); // the click stored the first point
    ASSERT_EQ(recorder.Count(), 8191);
    EXPECT_EQ(recorder.Points()[8190].x, 8190 % 256);
    EXPECT_EQ(host.autoSaves, 8191);
    EXPECT_FALSE(host.inkMarquee);
    EXPECT_EQ(host.LastStatus(), " Verbleibende XY-Messpunkte: 3");
    const auto lines = plot.Lines().size();
    EXPECT_EQ(lines, 8190u);

    // Once stopped, a tick still moves the marker but stores, saves and joins nothing.
    TickWith(7, 7);
    EXPECT_EQ(recorder.Count(), 8191);
    EXPECT_EQ(host.autoSaves, 8191);
    EXPECT_EQ(plot.Lines().size(), lines);
    EXPECT_EQ(plot.commands.back(), Marker(7 / 51.0, 7 / 51.0));
}

TEST_F(XyRecorderTest, AfterARepaintTheNextTickOnlyDrawsTheNewMarker) {
    // The click stores (0, 0), which is where the first repainted segment starts.
    recorder.Click();
    TickWith(51, 51);
    TickWith(102, 51);
    plot.Take();
    recorder.Painted();
    EXPECT_THAT(plot.Take(), ElementsAre(Line(0, 0, 1, 1), Line(1, 1, 2, 1)));
    TickWith(102, 51);
    // After a paint the marker counts as gone, so the same reading is stored once more.
    EXPECT_THAT(plot.Take(), ElementsAre(Line(2, 1, 2, 1), Marker(2, 1)));
}

TEST_F(XyRecorderTest, SavesAutomaticallyOnlyWhileRecordingAtSlowRates) {
    for (const int rate : {0, 1, 2, 3, 4}) {
        // Recorder and host live through all five rates, so the counter starts afresh for each; it
        // then covers one idle tick and one whole recording.
        host.autoSaves = 0;
        recorder.SetInterval(recorders::XyRateInterval(rate));
        TickWith(rate, 0);
        recorder.Click();
        TickWith(rate, 1);
        recorder.Click();
        EXPECT_EQ(host.autoSaves, rate >= 2 ? 2 : 0) << rate;
    }
}

TEST(XyTables, RatesAndChannelSpans) {
    EXPECT_EQ(recorders::XyRateInterval(0), 10);
    EXPECT_EQ(recorders::XyRateInterval(4), 60000);
    EXPECT_EQ(recorders::XyRates()[2].text, std::string("Mittel"));
    EXPECT_EQ(recorders::XyChannelValue(3, 10, 4), -6);
    // Channel 4 is a sum of two readings, 0 to 510, and 510 / 51 is 10; channel 2 is a difference,
    // -255 to 255, hence -5 to 5.
    const auto sum = recorders::XyChannelSpan(4, 51.0);
    EXPECT_DOUBLE_EQ(sum.min, 0);
    EXPECT_DOUBLE_EQ(sum.max, 10);
    const auto difference = recorders::XyChannelSpan(2, 51.0);
    EXPECT_DOUBLE_EQ(difference.min, -5);
    EXPECT_DOUBLE_EQ(difference.max, 5);
}

} // namespace
} // namespace recorders_test
