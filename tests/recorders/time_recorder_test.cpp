#include "recorder_fixture.h"

#include "recorders/duration_table.h"
#include "recorders/time_channels.h"
#include "recorders/time_recorder.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <regex>

namespace recorders_test {
namespace {

using recorders::LineColour;
using recorders::TimeRecorder;
using ::testing::ElementsAre;

class TimeRecorderTest : public RecorderFixture {
protected:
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
    EXPECT_DOUBLE_EQ(host.liveValues[recorders::LiveLabel::A], 129 / 51.0);
}

TEST_F(TimeRecorderTest, TenSecondsEndAfterFiveHundredCountedSamples) {
    recorder.Click();
    const int ticks = RunTimer(recorder);
    EXPECT_EQ(ticks, 500);
    EXPECT_EQ(recorder.Count(), 500);
    EXPECT_FALSE(host.running);
    EXPECT_FALSE(host.timerEnabled);
    EXPECT_EQ(host.LastStatus(), " TY-Schreiber beendet");
    EXPECT_EQ(TimeOf(499), 499 * 20);
    EXPECT_EQ(host.autoSaves, 0); // 20 ms ticks are saved by hand only
    EXPECT_TRUE(bus->outputsWritten.empty());
}

// The duration is read again at every tick while the interval stays: 20 ms ticks reach the
// 1000 points of " 30 Sekunden" after 20 s.
TEST_F(TimeRecorderTest, EndsByCountWhenTheDurationChangesDuringTheRecording) {
    recorder.SetDurationItem(0);
    recorder.Click();
    RunTimer(recorder, 0, [&](int tick) {
        if (tick == 10) recorder.SetDurationItem(5);
    });
    EXPECT_EQ(recorder.Interval(), 20);
    EXPECT_EQ(recorder.Count(), 1000);
    EXPECT_EQ(TimeOf(999), 999 * 20);
    EXPECT_FALSE(host.running);
}

TEST_F(TimeRecorderTest, EndsByTimeWhenTheTimerIsSlowerThanPlanned) {
    recorder.Click();
    const int ticks = RunTimer(recorder, 5); // every 25 ms
    EXPECT_EQ(ticks, 400);
    EXPECT_EQ(recorder.Count(), 400); // fewer than P, nothing padded
    EXPECT_EQ(TimeOf(399), 399 * 25);
    EXPECT_FALSE(host.running);
}

TEST_F(TimeRecorderTest, ClickWhileRunningStopsAndKeepsTheSamples) {
    recorder.Click();
    RunTimer(recorder, 0, {}, 10);
    recorder.Click();
    EXPECT_FALSE(host.running);
    EXPECT_FALSE(host.timerEnabled);
    EXPECT_EQ(host.LastStatus(), " TY-Schreiber beendet");
    EXPECT_EQ(recorder.Count(), 11);
}

TEST_F(TimeRecorderTest, TickDrawsTheSegmentSinceThePreviousSample) {
    recorder.SetChannel(recorders::kChannelAB);
    bus->a = 102;
    bus->b = 51;
    recorder.Click();
    plot.Take();
    bus->a = 51;
    bus->b = 153;
    now += 20;
    recorder.Tick();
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
    void SetReadingFor(int sample) {
        bus->a = sample % 2 == 0 ? 102 : 51;
        bus->b = sample % 2 == 0 ? 51 : 153;
    }
};

TEST_P(TimeChannelRedrawTest, ChangingTheChannelRedrawsTheStoredSamples) {
    SetReadingFor(0);
    recorder.Click();
    RunTimer(recorder, 0, [&](int tick) { SetReadingFor(tick + 1); });
    const int n = recorder.Count();
    ASSERT_EQ(n, 500);

    const ChannelCase c = GetParam();
    recorder.SetChannel(c.channel);
    plot.Take();
    recorder.Painted();

    std::vector<PlotCommand> expected;
    const auto curve = [&](LineColour colour, double even, double odd) {
        expected.push_back(Colour(colour));
        for (int i = 1; i < n; ++i) {
            expected.push_back(Line(TimeOf(i - 1) / 1000.0, i % 2 == 0 ? odd : even,
                                    TimeOf(i) / 1000.0, i % 2 == 0 ? even : odd));
        }
    };
    if (c.bCurve) curve(LineColour::Highlight, 1, 3);
    if (!std::isnan(c.even)) curve(LineColour::Red, c.even, c.odd);
    EXPECT_EQ(plot.commands, expected);
}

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
    setenv("TZ", "UTC", 1);
    tzset();
    recorder.SetContinuous(true);
    std::vector<std::string> names;
    host.onStatus = [&](const std::string& text) {
        if (text == " TY-Schreiber gestartet") names.push_back(recorder.FileName());
    };
    recorder.Click();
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
    int previous = 256;
    for (const int value : bus->outputsWritten) {
        if (value < previous) ramps.emplace_back();
        ramps.back().push_back(value);
        previous = value;
    }
    ASSERT_EQ(ramps.size(), 3u);
    for (const auto& ramp : ramps) {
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
    RunTimer(recorder, 0, {}, 600);
    EXPECT_TRUE(bus->outputsWritten.empty());
}

TEST(DurationTable, IntervalsAndTimeAxes) {
    const int intervals[] = {20,   20,   20,    20,    20,    30,    50,   60,
                             120,  300,  600,   800,   1200,  2000,  2400, 4800,
                             7200, 9600, 14400, 19200, 24000, 28800, 57600};
    for (int item = 0; item < recorders::kDurationCount; ++item) {
        EXPECT_EQ(recorders::DurationInterval(item), intervals[item]) << item;
    }
    EXPECT_EQ(recorders::DurationAt(22).text, std::string(" 24 Stunden"));
    EXPECT_DOUBLE_EQ(recorders::TimeAxisFor(12).xmax, 1800);
    EXPECT_DOUBLE_EQ(recorders::TimeAxisFor(12).xdiv, 200);
    EXPECT_DOUBLE_EQ(recorders::TimeAxisFor(0).xmax, 1);
}

} // namespace
} // namespace recorders_test
