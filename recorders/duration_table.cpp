/*
 * Keeps the recording durations and derives the timer interval and the time axis from them. Both
 * derivations look their entry up through DurationAt, so an invalid item gives the same default
 * for each.
 */
#include "duration_table.h"

namespace recorders {

const std::array<Duration, kDurationCount>& Durations() {
    // A row's position is its item number in the combo box, so inserting or moving rows also
    // shifts what kDefaultDurationItem selects. The points stay at or below 1500, within the 1504
    // entries of the time and bit buffers.
    static constexpr std::array<Duration, kDurationCount> table{{
        {"   1 Sekunde", 1000, 50, 0},       {"   2 Sekunden", 2000, 100, 0},
        {"   5 Sekunden", 5000, 250, 0},     {" 10 Sekunden", 10000, 500, 0},
        {" 20 Sekunden", 20000, 1000, 0},    {" 30 Sekunden", 30000, 1000, 2},
        {" 50 Sekunden", 50000, 1000, 5},    {" 60 Sekunden", 60000, 1000, 5},
        {"   2 Minuten", 120000, 1000, 10},  {"   5 Minuten", 300000, 1000, 30},
        {" 10 Minuten", 600000, 1000, 50},   {" 20 Minuten", 1200000, 1500, 100},
        {" 30 Minuten", 1800000, 1500, 200}, {" 50 Minuten", 3000000, 1500, 500},
        {" 60 Minuten", 3600000, 1500, 600}, {"   2 Stunden", 7200000, 1500, 0},
        {"   3 Stunden", 10800000, 1500, 0}, {"   4 Stunden", 14400000, 1500, 0},
        {"   6 Stunden", 21600000, 1500, 0}, {"   8 Stunden", 28800000, 1500, 0},
        {" 10 Stunden", 36000000, 1500, 0},  {" 12 Stunden", 43200000, 1500, 0},
        {" 24 Stunden", 86400000, 1500, 0},
    }};
    return table;
}

const Duration& DurationAt(int item) {
    if (item < 0 || item >= kDurationCount) item = kDefaultDurationItem;
    return Durations()[static_cast<std::size_t>(item)];
}

// Ten seconds with 500 points give 20 ms, 24 hours with 1500 points 57600 ms.
int DurationInterval(int item) {
    const Duration& d = DurationAt(item);
    return d.milliseconds / d.points;
}

TimeAxis TimeAxisFor(int item) {
    const Duration& d = DurationAt(item);
    return {static_cast<double>(d.milliseconds / 1000), d.xdiv};
}

} // namespace recorders
