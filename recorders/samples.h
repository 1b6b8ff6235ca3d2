#pragma once
// One stored reading of each recorder, raw counts and milliseconds since the first sample.
#include <algorithm>
#include <cstdint>
#include <span>

namespace recorders {

struct TimeSample {
    std::int32_t a;
    std::int32_t b;
    std::int32_t t;
};

struct XyPoint {
    std::int32_t x;
    std::int32_t y;
};

struct BitSample {
    std::int32_t inputs;
    std::int32_t t;
};

// The kept readings of a pre-trigger part, ring slots 0 .. count - 1 going round from `oldest`: put
// in order and their times counted from the oldest. Returns the oldest's time before.
template <typename Sample>
std::int32_t ArrangeKept(std::span<Sample> ring, int oldest, int count) {
    const auto kept = ring.first(static_cast<std::size_t>(count));
    std::rotate(kept.begin(), kept.begin() + oldest, kept.end());
    const std::int32_t first = kept.front().t;
    for (Sample& sample : kept)
        sample.t -= first;
    return first;
}

inline constexpr int kTimeBufferSize = 1504;
inline constexpr int kXyBufferSize = 8196;
inline constexpr int kBitBufferSize = 1504;

} // namespace recorders
