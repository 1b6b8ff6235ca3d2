#pragma once
// The two clocks everything reads. Tests and the headless runner's virtual clock replace them.
#include <cstdint>
#include <ctime>
#include <functional>

namespace device {

// Monotonic milliseconds since boot, truncated to the low 32 bits.
std::uint32_t MillisecondClock();

// Wall-clock time in seconds since the epoch (random seed, file time stamps).
std::time_t WallClockSeconds();

// An empty function restores the real clock.
void SetMillisecondClock(std::function<std::uint32_t()> source);
void SetWallClock(std::function<std::time_t()> source);

// Real sleeping; used for device timing that must pass on the wire (LCD strobes, ADC conversion).
void SleepMilliseconds(unsigned milliseconds);

} // namespace device
