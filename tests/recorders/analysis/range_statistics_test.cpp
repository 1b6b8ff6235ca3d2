// Reading off a recording: the nearest sample, its readout as each recorder shows it, the
// figures of a range.
#include "recorders/analysis/range_statistics.h"
#include "recorders/analysis/recording_cursor.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

const std::vector<recorders::TimeSample> kSamples{
    {129, 52, 0}, {130, 56, 20}, {163, 56, 3200}, {51, 255, 3220}};

TEST(RangeStatisticsTest, CursorReadsTheNearestSample) {
    const auto table = recorders::TimeTable(kSamples, 2, 51.0);
    const struct {
        double x;
        std::size_t row;
    } cases[] = {{-1, 0}, {0.009, 0}, {0.01, 0}, {0.011, 1}, {3.0, 2}, {3.215, 3}, {99, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(recorders::NearestRow(table, c.x), c.row) << c.x;
    EXPECT_EQ(recorders::CursorReadout(table, 2), "t = 3,20 s   A = 3,20 V   B = 1,10 V");
}

TEST(RangeStatisticsTest, ReadoutShowsWhatEachRecorderShows) {
    EXPECT_EQ(recorders::CursorReadout(recorders::TimeTable(kSamples, 1, 51.0), 3),
              "t = 3,22 s   B = 5,00 V");
    // 3.3-V mode: 77 counts per volt.
    EXPECT_EQ(recorders::CursorReadout(recorders::TimeTable(kSamples, 0, 77.0), 0),
              "t = 0,00 s   A = 1,68 V");
    const std::vector<recorders::BitSample> bits{{129, 40}};
    EXPECT_EQ(recorders::CursorReadout(recorders::BitTable(bits), 0),
              "t = 0,04 s   E7…E0 = 1 0 0 0 0 0 0 1");
    const std::vector<recorders::XyPoint> points{{61, 129}, {200, 10}, {60, 10}};
    const auto xy = recorders::XyTable(points, 51.0);
    EXPECT_EQ(recorders::CursorReadout(xy, 0), "X = 1,20 V   Y = 2,53 V");
    // Near on the screen: Y spans 5 V, X only 1 V here.
    EXPECT_EQ(recorders::NearestPoint(xy, 1.2, 0.3, 1.0, 5.0), 2u);
    EXPECT_EQ(recorders::NearestPoint(xy, 3.8, 0.3, 5.0, 5.0), 1u);
}

TEST(RangeStatisticsTest, RangeGivesDurationExtremesMeanAndChange) {
    const auto table = recorders::TimeTable(kSamples, 2, 51.0);
    const auto range = recorders::RowsBetween(table, 0.02, 3.22);
    const auto statistics = recorders::StatisticsOf(range);
    EXPECT_EQ(statistics.count, 3u);
    EXPECT_DOUBLE_EQ(statistics.dt, 3.2);
    ASSERT_EQ(statistics.channels.size(), 2u);
    EXPECT_DOUBLE_EQ(statistics.channels[0].min, 1.0);
    EXPECT_DOUBLE_EQ(statistics.channels[0].max, 163 / 51.0);
    EXPECT_DOUBLE_EQ(statistics.channels[0].mean, (130 + 163 + 51) / 3.0 / 51);
    EXPECT_DOUBLE_EQ(statistics.channels[0].change, (51 - 130) / 51.0);
    EXPECT_THAT(recorders::StatisticsLines(table, statistics),
                ElementsAre("Δt = 3,20 s",
                            "A: Min 1,00 V   Max 3,20 V   Mittel 2,25 V   Änderung -1,55 V",
                            "B: Min 1,10 V   Max 5,00 V   Mittel 2,40 V   Änderung 3,90 V"));
    EXPECT_EQ(recorders::StatisticsOf(recorders::RowsBetween(table, 1, 2)).count, 0u);
    // from after to: the whole recording.
    EXPECT_EQ(recorders::RowsBetween(table, 1, 0).Size(), 4u);
}

// During a recording the table grows under the cursor; a range marked backwards still runs
// from its earlier end.
TEST(RangeStatisticsTest, CursorFollowsTheSamplesSoFarAndMarksBackwards) {
    recorders::RecordingCursor cursor;
    cursor.Step(1, false);
    EXPECT_FALSE(cursor.HasCursor());
    EXPECT_EQ(cursor.Readout(), "");
    cursor.SetTable(recorders::TimeTable(std::span(kSamples).first(2), 0, 51.0));
    cursor.Step(-1, false); // from nowhere back: the newest sample
    EXPECT_EQ(cursor.Row(), 1u);
    cursor.SetTable(recorders::TimeTable(kSamples, 0, 51.0));
    cursor.Step(5, false);
    EXPECT_EQ(cursor.Row(), 3u);
    cursor.Step(-2, true);
    ASSERT_TRUE(cursor.Range().has_value());
    EXPECT_DOUBLE_EQ(cursor.Range()->from, 0.02);
    EXPECT_DOUBLE_EQ(cursor.Range()->to, 3.22);
    EXPECT_EQ(cursor.FitRows().Size(), 3u);
    cursor.Step(1, false); // an arrow without Shift leaves the range
    EXPECT_FALSE(cursor.Range().has_value());
    EXPECT_EQ(cursor.FitRows().Size(), 4u);
    // Fewer samples than the cursor's row (a new recording): it stays on the last one.
    cursor.SetTable(recorders::TimeTable(std::span(kSamples).first(1), 0, 51.0));
    EXPECT_EQ(cursor.Readout(), "t = 0,00 s   A = 2,53 V");

    const auto report = recorders::FitColumn(cursor.FitRows(), 0, recorders::FitKind::Linear);
    EXPECT_THAT(report.lines,
                ElementsAre("y = m·t + b", "Anpassung gescheitert: zu wenige Messwerte (1, nötig "
                                           "sind 2)"));
    const auto xy = recorders::FitColumn(
        recorders::XyTable(std::vector<recorders::XyPoint>{{0, 0}, {51, 102}}, 51.0), 0,
        recorders::FitKind::Proportional);
    EXPECT_THAT(xy.lines, ElementsAre("y = m·x", "m = 2", "R² = 1"));
}

} // namespace
