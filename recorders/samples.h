#pragma once
// One stored reading of each recorder, raw counts and milliseconds since the first sample.
#include <cstdint>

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

inline constexpr int kTimeBufferSize = 1504;
inline constexpr int kXyBufferSize = 8196;
inline constexpr int kBitBufferSize = 1504;

} // namespace recorders
