/*
 * Each clock asks an injected source first and falls back to the system clock when none is set, so
 * swapping a source affects the next reading; sleeping ignores the sources and takes real time.
 */
#include "clock.h"

#include <chrono>
#include <thread>

namespace device {
namespace {

struct ClockState {
    std::function<std::uint32_t()> milliseconds;
    std::function<std::time_t()> wall;
};

ClockState& State() {
    static ClockState state;
    return state;
}

} // namespace

std::uint32_t MillisecondClock() {
    if (State().milliseconds) return State().milliseconds();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The sum is built in 64 bits and only then cut to 32, so the result wraps to 0 after about
    // 49.7 days; unsigned subtraction of two readings still gives the right interval across one
    // wrap.
    const auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                    static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

std::time_t WallClockSeconds() {
    if (State().wall) return State().wall();
    return std::time(nullptr);
}

void SetMillisecondClock(std::function<std::uint32_t()> source) {
    State().milliseconds = std::move(source);
}

void SetWallClock(std::function<std::time_t()> source) {
    State().wall = std::move(source);
}

void SleepMilliseconds(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace device
