#include "cli/tick_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Ticks fire late by the given amounts; the deadlines that follow stay on the grid
// start + n * interval, until a tick is more than a whole interval late.
TEST(TickGrid, LateTicksDoNotMoveTheGridUnlessAWholeIntervalIsLost) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> lateBy;
        std::vector<std::int64_t> deadlines; // after each tick
    };
    const Case cases[] = {
        {"on time", {0, 0, 0}, {2040, 2060, 2080}},
        {"a little late each time", {7, 19, 3}, {2040, 2060, 2080}},
        {"exactly one interval late", {0, 20, 0}, {2040, 2060, 2080}},
        {"more than an interval late: from then on", {0, 25, 0}, {2040, 2085, 2105}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cli::TickGrid grid(2000, 20);
        EXPECT_EQ(grid.Deadline(), 2020);
        std::vector<std::int64_t> deadlines;
        for (const std::int64_t late : c.lateBy)
            deadlines.push_back(grid.Advance(grid.Deadline() + late));
        EXPECT_EQ(deadlines, c.deadlines);
    }
}

} // namespace
