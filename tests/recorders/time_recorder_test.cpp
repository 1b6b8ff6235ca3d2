/*
 * Tests the time recorder without a window: a fake host supplies timer, status and labels, and a
 * recording plot keeps what is drawn. Click starts or stops, RunTimer advances the virtual clock
 * and ticks until the host's timer is disabled or a limit is reached, and the tests then check
 * samples, drawing commands and outputs. Tables at the end cover the durations and the voltage
 * ranges. Unless a test says otherwise, a recording lasts 10 s at 20 ms per tick.
 */
#include "recorder_fixture.h"

#include "recorders/duration_table.h"
#include "recorders/export_text.h"
#include "recorders/measurement_settings.h"
#include "recorders/time_channels.h"
#include "recorders/time_recorder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <regex>

namespace recorders_test {
namespace {

using recorders::LineColour;
using recorders::TimeRecorder;
using ::testing::ElementsAre;

class TimeRecorderTest : public RecorderFixture {
protected:
    // Host and plot are members of the base class, so they exist before the recorder that refers
    // to them and outlive it.
    TimeRecorder recorder{host, plot};

    std::int32_t TimeOf(int i) const { return recorder.Samples()[static_cast<std::size_t>(i)].t; }
};

TEST_F(TimeRecorderTest, StartTakesTheFirstSampleAtOnce) {
    bus->a = 129;
    bus->b = 52;
    recorder.Click();
    EXPECT_TRUE(host.running);
    EXPECT_TRUE(host.timerEnabled);
    EXPECT_EQ(host.timerInterval, 20);
    EXPECT_THAT(host.statuses, ElementsAre(" TY-Schreiber gestartet"));
    EXPECT_EQ(recorder.FileName(), "TY.txt");
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Samples()[0].a, 129);
    EXPECT_EQ(recorder.Samples()[0].b, 52);
    EXPECT_EQ(recorder.Samples()[0].t, 0);
    // 255 counts are 5 V, which makes 51 counts per volt.
    EXPECT_DOUBLE_EQ(host.liveValues[recorders::LiveLabel::A], 129 / 51.0);
}

// The sample that completes the recording counts: 0 to 10 s in 501 samples.
TEST_F(TimeRecorderTest, TenSecondsEndAfterFiveHundredTicks) {
    recorder.Click();
    const int ticks = RunTimer(recorder);
    EXPECT_EQ(ticks, 500);
    EXPECT_EQ(recorder.Count(), 501);
    EXPECT_FALSE(host.running);
    EXPECT_FALSE(host.timerEnabled);
    EXPECT_EQ(host.LastStatus(), " TY-Schreiber beendet");
    // The clock starts 256 ms before its 32-bit wrap, so the 13th tick is already past it. Times
    // still count up from the start because they are unsigned differences.
    EXPECT_EQ(TimeOf(500), 10000);
    EXPECT_EQ(host.autoSaves, 0); // 20 ms ticks are saved by hand only
    EXPECT_TRUE(bus->outputsWritten.empty());
}

// The duration is read again at every tick while the interval stays: 20 ms ticks reach the
// 1000 points of " 30 Sekunden" after 20 s.
TEST_F(TimeRecorderTest, EndsByCountWhenTheDurationChangesDuringTheRecording) {
    recorder.SetDurationItem(0);
    recorder.Click();
    // The callback runs before its tick, so the change applies from the 11th tick on, well before
    // the 50 points of the first duration are reached.
    RunTimer(recorder, 0, [&](int tick) {
        if (tick == 10) recorder.SetDurationItem(5);
    });
    EXPECT_EQ(recorder.Interval(), 20);
    EXPECT_EQ(recorder.Count(), 1001);
    EXPECT_EQ(TimeOf(1000), 1000 * 20);
    EXPECT_FALSE(host.running);
}

// Here the elapsed time ends the recording, not the number of points: 400 ticks of 25 ms make
// 10000 ms, although 500 points were planned.
TEST_F(TimeRecorderTest, EndsByTimeWhenTheTimerIsSlowerThanPlanned) {
    recorder.Click();
    const int ticks = RunTimer(recorder, 5); // every 25 ms
    EXPECT_EQ(ticks, 400);
    EXPECT_EQ(recorder.Count(), 401); // fewer than P + 1, nothing padded
    EXPECT_EQ(TimeOf(400), 10000);
    EXPECT_FALSE(host.running);
}

// What the export gets: every sample from the first to the completing one, on the clock of
// the recording.
TEST_F(TimeRecorderTest, OneSecondExportsFiftyOneRowsFromZeroToOne) {
    recorder.SetDurationItem(0);
    recorder.SetChannel(recorders::kChannelAB);
    recorder.Click();
    // Runs before the tick, so sample k reads k counts and the sample of the start reads 0. The
    // last rows are 49 / 51 = 0,96 and 50 / 51 = 0,98.
    RunTimer(recorder, 0, [&](int tick) { bus->a = tick + 1; });
    const std::string text = recorders::ExportText(
        recorders::TimeExportCells(recorder.Samples(), recorder.Channel(), 51.0));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 51);
    EXPECT_TRUE(text.starts_with("0,00\t0,00\t0,00\n0,02\t0,02\t0,00\n")) << text;
    EXPECT_TRUE(text.ends_with("0,98\t0,96\t0,00\n1,00\t0,98\t0,00\n")) << text;
}

TEST_F(TimeRecorderTest, ClickWhileRunningStopsAndKeepsTheSamples) {
    recorder.Click();
    RunTimer(recorder, 0, {}, 10);
    recorder.Click();
    EXPECT_FALSE(host.running);
    EXPECT_FALSE(host.timerEnabled);
    EXPECT_EQ(host.LastStatus(), " TY-Schreiber beendet");
    // Ten ticks and the sample of the start.
    EXPECT_EQ(recorder.Count(), 11);
}

TEST_F(TimeRecorderTest, TickDrawsTheSegmentSinceThePreviousSample) {
    recorder.SetChannel(recorders::kChannelAB);
    bus->a = 102;
    bus->b = 51;
    recorder.Click();
    // Drops whatever the start drew, leaving just the commands of the one tick.
    plot.Take();
    bus->a = 51;
    bus->b = 153;
    now += 20;
    recorder.Tick();
    // B goes from 51 to 153 counts, 1 V to 3 V, and is drawn first; A goes from 102 to 51 counts,
    // 2 V to 1 V. Time is in seconds, 20 ms being 0.02.
    EXPECT_THAT(plot.commands, ElementsAre(Colour(LineColour::Highlight), Line(0, 1, 0.02, 3),
                                           Colour(LineColour::Red), Line(0, 2, 0.02, 1)));
    EXPECT_DOUBLE_EQ(host.liveValues[recorders::LiveLabel::Result], 1.0);
}

// Even samples read A = 2 V, B = 1 V, odd ones A = 1 V, B = 3 V.
struct ChannelCase {
    int channel;
    bool bCurve;
    double even, odd; // the combined curve's values, NAN when it is not drawn
};

class TimeChannelRedrawTest : public TimeRecorderTest,
                              public ::testing::WithParamInterface<ChannelCase> {
protected:
    // Alternating readings give every segment a slope, so a swapped start and end or a wrong
    // sample shows up in the comparison.
    void SetReadingFor(int sample) {
        bus->a = sample % 2 == 0 ? 102 : 51;
        bus->b = sample % 2 == 0 ? 51 : 153;
    }
};

TEST_P(TimeChannelRedrawTest, ChangingTheChannelRedrawsTheStoredSamples) {
    SetReadingFor(0);
    recorder.Click();
    // Tick number t produces sample t + 1, as the start has already taken sample 0.
    RunTimer(recorder, 0, [&](int tick) { SetReadingFor(tick + 1); });
    const int n = recorder.Count();
    ASSERT_EQ(n, 501);

    const ChannelCase c = GetParam();
    recorder.SetChannel(c.channel);
    // Removes the segments of the running recording, so what follows is the work of Painted alone.
    plot.Take();
    recorder.Painted();

    std::vector<PlotCommand> expected;
    const auto curve = [&](LineColour colour, double even, double odd) {
        expected.push_back(Colour(colour));
        for (int i = 1; i < n; ++i) {
            // A segment into an even sample starts at the odd value, and the other way round. Each
            // curve has n - 1 segments, here 500.
            expected.push_back(Line(TimeOf(i - 1) / 1000.0, i % 2 == 0 ? odd : even,
                                    TimeOf(i) / 1000.0, i % 2 == 0 ? even : odd));
        }
    };
    if (c.bCurve) curve(LineColour::Highlight, 1, 3);
    if (!std::isnan(c.even)) curve(LineColour::Red, c.even, c.odd);
    EXPECT_EQ(plot.commands, expected);
}

// Worked from A = 2, B = 1 and A = 1, B = 3: channel 3 is A - B with 1 and -2, channel 4 is B - A
// with -1 and 2, channel 5 the sum with 3 and 4, channel 6 the product with 2 and 3. Channel 1
// draws B alone.
INSTANTIATE_TEST_SUITE_P(AllChannels, TimeChannelRedrawTest,
                         ::testing::Values(ChannelCase{0, false, 2, 1},
                                           ChannelCase{1, true, NAN, NAN},
                                           ChannelCase{2, true, 2, 1}, ChannelCase{3, false, 1, -2},
                                           ChannelCase{4, false, -1, 2},
                                           ChannelCase{5, false, 3, 4},
                                           ChannelCase{6, false, 2, 3}));

struct AxisCase {
    int channel;
    double countsPerVolt;
    recorders::ValueAxis axis;
};

class TimeChannelAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(TimeChannelAxisTest, RangeAndCaptionFollowTheChannel) {
    const auto axis = recorders::TimeChannelAxis(GetParam().channel, GetParam().countsPerVolt);
    EXPECT_DOUBLE_EQ(axis.min, GetParam().axis.min);
    EXPECT_DOUBLE_EQ(axis.max, GetParam().axis.max);
    EXPECT_EQ(axis.caption, GetParam().axis.caption);
}

// The limits follow from the full scale of 255 counts: 5 V at 51 counts per volt. Differences need
// both signs, the sum doubles the range, and the product squares it, to 25 V² or 3.3 * 3.3 V².
INSTANTIATE_TEST_SUITE_P(
    Channels, TimeChannelAxisTest,
    ::testing::Values(AxisCase{0, 51.0, {0, 5, "V"}}, AxisCase{1, 51.0, {0, 5, "V"}},
                      AxisCase{2, 51.0, {0, 5, "V"}}, AxisCase{3, 51.0, {-5, 5, "V"}},
                      AxisCase{4, 51.0, {-5, 5, "V"}}, AxisCase{5, 51.0, {0, 10, "V"}},
                      AxisCase{6, 51.0, {0, 25, "V²"}},
                      AxisCase{6, recorders::kCountsPerVolt3V3, {0, 3.3 * 3.3, "V²"}},
                      AxisCase{3, recorders::kCountsPerVolt3V3, {-3.3, 3.3, "V"}}));

TEST_F(TimeRecorderTest, VoltageModeScalesSamplesAndLabels) {
    recorders::SetCountsPerVolt(recorders::RangesForVoltageMode(true).countsPerVolt);
    bus->a = 255;
    recorder.Click();
    now += 20;
    recorder.Tick();
    EXPECT_DOUBLE_EQ(host.liveValues[recorders::LiveLabel::A], 3.3);
    EXPECT_DOUBLE_EQ(plot.Lines().back().y2, 3.3);
}

TEST_F(TimeRecorderTest, ContinuousModeStartsTheNextRecordingUnderAStampedName) {
    // The file name carries local time, so the zone is fixed to match the UTC start of the wall
    // clock.
    setenv("TZ", "UTC", 1);
    tzset();
    recorder.SetContinuous(true);
    std::vector<std::string> names;
    // Notes the name at the moment of the start status, so the recorder must have set the new name
    // before it reports the start.
    host.onStatus = [&](const std::string& text) {
        if (text == " TY-Schreiber gestartet") names.push_back(recorder.FileName());
    };
    recorder.Click();
    // Three recordings of 500 ticks. The tick completing the third also starts a fourth, hence
    // four names, 10 s apart.
    RunTimer(recorder, 0, {}, 3 * 500);
    EXPECT_TRUE(host.running);
    EXPECT_TRUE(host.timerEnabled);
    EXPECT_THAT(names, ElementsAre("TY05032024070809.txt", "TY05032024070819.txt",
                                   "TY05032024070829.txt", "TY05032024070839.txt"));
    recorder.Click();
    EXPECT_FALSE(host.running);
    EXPECT_EQ(host.LastStatus(), " TY-Schreiber beendet");
}

// Each recording drives the outputs from round(255 * 20 / 10000) = 1 up to 255.
TEST_F(TimeRecorderTest, ContinuousModeOnChannelARampsTheOutputsOverEachRecording) {
    recorder.SetContinuous(true);
    recorder.Click();
    RunTimer(recorder, 0, {}, 3 * 500);
    std::vector<std::vector<int>> ramps;
    // Above any byte value, so the first output opens the first ramp. Within a ramp the values do
    // not fall; a drop marks the next recording.
    int previous = 256;
    for (const int value : bus->outputsWritten) {
        if (value < previous) ramps.emplace_back();
        ramps.back().push_back(value);
        previous = value;
    }
    ASSERT_EQ(ramps.size(), 3u);
    for (const auto& ramp : ramps) {
        // One output per tick; the sample taken at the start writes none.
        ASSERT_EQ(ramp.size(), 500u);
        EXPECT_EQ(ramp.front(), 1);
        EXPECT_EQ(ramp[249], 128); // 255 * 5000 / 10000 = 127.5, to even
        EXPECT_EQ(ramp.back(), 255);
    }
}

TEST_F(TimeRecorderTest, NoRampOnOtherChannels) {
    recorder.SetContinuous(true);
    recorder.SetChannel(recorders::kChannelAB);
    recorder.Click();
    // 600 ticks reach into the second recording, so the restart is covered as well.
    RunTimer(recorder, 0, {}, 600);
    EXPECT_TRUE(bus->outputsWritten.empty());
}

// Duration in milliseconds, number of points, the interval following from the two, and the time
// axis in seconds. For example, 86400000 / 1500 = 57600 ms for 24 hours.
struct DurationRow {
    const char* text;
    std::int32_t d, p;
    int interval;
    double xmax, xdiv;
};

TEST(DurationTable, AllItems) {
    const DurationRow rows[] = {
        {"   1 Sekunde", 1000, 50, 20, 1, 0},
        {"   2 Sekunden", 2000, 100, 20, 2, 0},
        {"   5 Sekunden", 5000, 250, 20, 5, 0},
        {" 10 Sekunden", 10000, 500, 20, 10, 0},
        {" 20 Sekunden", 20000, 1000, 20, 20, 0},
        {" 30 Sekunden", 30000, 1000, 30, 30, 2},
        {" 50 Sekunden", 50000, 1000, 50, 50, 5},
        {" 60 Sekunden", 60000, 1000, 60, 60, 5},
        {"   2 Minuten", 120000, 1000, 120, 120, 10},
        {"   5 Minuten", 300000, 1000, 300, 300, 30},
        {" 10 Minuten", 600000, 1000, 600, 600, 50},
        {" 20 Minuten", 1200000, 1500, 800, 1200, 100},
        {" 30 Minuten", 1800000, 1500, 1200, 1800, 200},
        {" 50 Minuten", 3000000, 1500, 2000, 3000, 500},
        {" 60 Minuten", 3600000, 1500, 2400, 3600, 600},
        {"   2 Stunden", 7200000, 1500, 4800, 7200, 0},
        {"   3 Stunden", 10800000, 1500, 7200, 10800, 0},
        {"   4 Stunden", 14400000, 1500, 9600, 14400, 0},
        {"   6 Stunden", 21600000, 1500, 14400, 21600, 0},
        {"   8 Stunden", 28800000, 1500, 19200, 28800, 0},
        {" 10 Stunden", 36000000, 1500, 24000, 36000, 0},
        {" 12 Stunden", 43200000, 1500, 28800, 43200, 0},
        {" 24 Stunden", 86400000, 1500, 57600, 86400, 0},
    };
    // A duration added to the table without a row here stops the build.
    static_assert(std::size(rows) == recorders::kDurationCount);
    for (int item = 0; item < recorders::kDurationCount; ++item) {
        SCOPED_TRACE(item);
        const DurationRow& row = rows[item];
        const recorders::Duration& d = recorders::DurationAt(item);
        EXPECT_EQ(std::string(d.text), row.text);
        EXPECT_EQ(d.milliseconds, row.d);
        EXPECT_EQ(d.points, row.p);
        EXPECT_EQ(recorders::DurationInterval(item), row.interval);
        EXPECT_DOUBLE_EQ(recorders::TimeAxisFor(item).xmax, row.xmax);
        EXPECT_DOUBLE_EQ(recorders::TimeAxisFor(item).xdiv, row.xdiv);
    }
}

struct VoltageModeRow {
    bool threeVolt;
    recorders::VoltageModeRanges ranges;
};

// At 3.3 V full scale a volt takes 255 / 3.3, about 77.3 counts. The axes then end at 3.5, a whole
// number of 0.5 V steps just above full scale.
TEST(VoltageMode, RangesOfBothModes) {
    const VoltageModeRow rows[] = {
        {false, {51.0, 5, 0, 5, 5, 0.5, 0}},
        {true, {255 / 3.3, 3.5, 0.5, 3.5, 3.5, 0.5, 0.5}},
    };
    for (const VoltageModeRow& row : rows) {
        SCOPED_TRACE(row.threeVolt ? "3.3 V" : "5 V");
        const auto r = recorders::RangesForVoltageMode(row.threeVolt);
        EXPECT_DOUBLE_EQ(r.countsPerVolt, row.ranges.countsPerVolt);
        EXPECT_DOUBLE_EQ(r.ytYmax, row.ranges.ytYmax);
        EXPECT_DOUBLE_EQ(r.ytYdiv, row.ranges.ytYdiv);
        EXPECT_DOUBLE_EQ(r.xyXmax, row.ranges.xyXmax);
        EXPECT_DOUBLE_EQ(r.xyYmax, row.ranges.xyYmax);
        EXPECT_DOUBLE_EQ(r.xyXdiv, row.ranges.xyXdiv);
        EXPECT_DOUBLE_EQ(r.xyYdiv, row.ranges.xyYdiv);
    }
}

} // namespace
} // namespace recorders_test
