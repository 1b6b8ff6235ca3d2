#pragma once
// The 23 recording durations shared by the time and the bit recorder.
#include <array>
#include <cstdint>

namespace recorders {

struct Duration {
    const char* text;
    std::int32_t milliseconds; // D
    std::int32_t points;       // P
    double xdiv;               // grid step of the time axis in s, 0 = a tenth of the range
};

inline constexpr int kDurationCount = 23;
inline constexpr int kDefaultDurationItem = 3; // " 10 Sekunden"

const std::array<Duration, kDurationCount>& Durations();

// Out-of-range items fall back to the default one, as a list without selection would.
const Duration& DurationAt(int item);

// The timer interval D div P.
int DurationInterval(int item);

struct TimeAxis {
    double xmax;
    double xdiv;
};
// Xmax = D div 1000 and the table's Xdiv.
TimeAxis TimeAxisFor(int item);

} // namespace recorders
