#include "cli/tick_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The real-time ticks of a recording on a clock of the test's own: each sleep wakes late by the
// case's amount. The deadlines stay on the grid start + n * interval, until a tick is more than
// a whole interval late.
TEST(TickGrid, LateTicksDoNotMoveTheGridUnlessAWholeIntervalIsLost) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> lateBy; // one per tick
        std::vector<std::int64_t> deadlines;
    };
    const Case cases[] = {
        {"on time", {0, 0, 0, 0}, {2020, 2040, 2060, 2080}},
        {"a little late each time", {7, 19, 3, 0}, {2020, 2040, 2060, 2080}},
        {"exactly one interval late", {0, 20, 0, 0}, {2020, 2040, 2060, 2080}},
        {"more than an interval late: from then on", {0, 25, 0, 0}, {2020, 2040, 2085, 2105}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t now = 2000;
        std::vector<std::int64_t> deadlines;
        std::size_t ticks = 0;
        cli::RunOnGrid(
            20, [&] { return now; },
            [&](std::int64_t deadline) {
                deadlines.push_back(deadline);
                now = std::max(now, deadline) + c.lateBy[deadlines.size() - 1];
                return true;
            },
            [&] { return ++ticks < c.lateBy.size(); });
        EXPECT_EQ(deadlines, c.deadlines);
    }
}

// An interrupt during the sleep ends the ticks at once.
TEST(TickGrid, AFailedSleepEndsTheTicks) {
    std::int64_t now = 0;
    int ticks = 0;
    cli::RunOnGrid(
        20, [&] { return now; },
        [&](std::int64_t deadline) {
            now = deadline;
            return deadline < 60;
        },
        [&] { return ++ticks < 100; });
    EXPECT_EQ(ticks, 2);
}

} // namespace
