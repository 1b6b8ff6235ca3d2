// The simulated signals and the stopwatch at set clock values.
#include "device_reset.h"

#include "device/clock.h"
#include "device/facade.h"

#include <gtest/gtest.h>

namespace {

class SimulationTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDevice();
        // The lambda reads now through this, so each assignment to now moves the device's clock at
        // once, and it must not be called once the fixture is gone.
        device::SetMillisecondClock([this] { return now; });
    }
    void TearDown() override { ResetDevice(); }

    std::uint32_t now = 0;
};

TEST_F(SimulationTest, TwoDriftingCosines) {
    struct Case {
        std::uint32_t ms;
        int a, b;
    } cases[] = {
        {0, 254, 254},    {5000, 0, 1},      {2500, 127, 119},
        {1234, 218, 215}, {10000, 254, 250}, {100000, 254, 24},
    };
    // At factor 1 channel 1 runs through a period in 10 s: 254 at 0 ms, 127 after a quarter, 0
    // after half, 254 again at 10000 ms. Channel 2 is at 250 by then and at 24 after ten such
    // periods, which is the drift.
    for (const Case& c : cases) {
        now = c.ms;
        EXPECT_EQ(device::ReadAnalog(1), c.a) << c.ms;
        EXPECT_EQ(device::ReadAnalog(2), c.b) << c.ms;
    }
}

TEST_F(SimulationTest, FactorTenRepeatsEverySecond) {
    device::SetSimulationFactor(10.0);
    EXPECT_EQ(device::SimulationFactor(), 10.0);
    for (const std::uint32_t second : {0u, 1000u, 7000u, 60000u}) {
        now = second;
        EXPECT_EQ(device::ReadAnalog(1), 254) << second;
        now = second + 500;
        EXPECT_EQ(device::ReadAnalog(1), 0) << second + 500;
        now = second + 123;
        const int early = device::ReadAnalog(1);
        now = second + 1123;
        EXPECT_EQ(device::ReadAnalog(1), early) << second;
    }
    // Back at factor 1, 500 ms is a twentieth of the period and no longer its half.
    device::SetSimulationFactor(1.0);
    now = 500;
    EXPECT_NE(device::ReadAnalog(1), 0);
}

TEST_F(SimulationTest, InputsMirrorChannelA) {
    for (const std::uint32_t ms : {0u, 1234u, 2500u, 5000u, 7777u}) {
        now = ms;
        const int a = device::ReadAnalog(1);
        EXPECT_EQ(device::ReadInputs(), a) << ms;
        EXPECT_EQ(device::LastInputs(), a) << ms;
    }
}

TEST_F(SimulationTest, StopwatchCountsAcrossTheWrapOfTheClock) {
    now = 0xFFFFFF00u;
    device::StopwatchReset();
    now = 0xFFFFFFFFu;
    EXPECT_EQ(device::StopwatchElapsed(), 0xFFu);
    // Unsigned subtraction carries over the wrap: 0x100 - 0xFFFFFF00 is 0x200 modulo 2^32.
    now = 0x100u;
    EXPECT_EQ(device::StopwatchElapsed(), 0x200u);
}

TEST(MillisecondClock, RealClockIsMonotonic) {
    // An empty function stands for the real clock.
    device::SetMillisecondClock({});
    const std::uint32_t first = device::MillisecondClock();
    device::SleepMilliseconds(3);
    EXPECT_GE(device::MillisecondClock() - first, 3u);
}

} // namespace
