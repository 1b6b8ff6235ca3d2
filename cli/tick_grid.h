#pragma once
// When the ticks of a real-time recording fall due: as a precise toolkit timer fires, on the grid
// start + n * interval, so that a tick that comes a little late does not move the ones after it.
// Only a tick more than a whole interval late starts a new grid from now on, instead of firing
// the missed ticks in a burst.
#include <cstdint>

namespace cli {

class TickGrid {
public:
    TickGrid(std::int64_t start, std::int64_t interval)
        : interval_(interval), deadline_(start + interval) {}

    std::int64_t Deadline() const { return deadline_; }

    // The tick of Deadline() has fired at now: the deadline of the next one.
    std::int64_t Advance(std::int64_t now) {
        deadline_ += interval_;
        if (deadline_ < now) deadline_ = now + interval_;
        return deadline_;
    }

private:
    std::int64_t interval_;
    std::int64_t deadline_;
};

// Sleeps until each deadline of the grid that starts at now(), then calls tick(), until tick()
// returns false or sleepUntil() does (an interrupt). The clock and the sleep are passed in so
// that the schedule can be run on a clock of the caller's choosing.
template <typename Now, typename SleepUntil, typename Tick>
void RunOnGrid(std::int64_t interval, Now now, SleepUntil sleepUntil, Tick tick) {
    TickGrid grid(now(), interval);
    do {
        if (!sleepUntil(grid.Deadline())) return;
        grid.Advance(now());
    } while (tick());
}

} // namespace cli
