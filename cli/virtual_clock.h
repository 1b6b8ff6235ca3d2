#pragma once
// The headless commands' virtual time: while one is in force, the millisecond clock reads `now`
// and the wall clock its whole seconds, so a run or a recording takes no real time and gives
// the same values every time. Off, it changes nothing.
#include "device/clock.h"

#include <cstdint>
#include <ctime>

namespace cli {

class VirtualClock {
public:
    explicit VirtualClock(bool on) : installed_(on) {
        if (!on) return;
        device::SetMillisecondClock([this] { return now; });
        device::SetWallClock([this] { return static_cast<std::time_t>(now / 1000); });
    }
    ~VirtualClock() {
        if (!installed_) return;
        device::SetMillisecondClock({});
        device::SetWallClock({});
    }
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    std::uint32_t now = 0;

private:
    bool installed_;
};

} // namespace cli
