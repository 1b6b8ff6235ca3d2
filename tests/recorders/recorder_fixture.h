#pragma once
// Recorders on the real facade over the test bus, on a virtual millisecond clock that
// starts just before the 32-bit wrap, so every recording crosses it.
#include "chip_bus.h"
#include "fake_host.h"
#include "recording_plot.h"

#include "device/clock.h"
#include "device/facade.h"
#include "device/i2c_bus.h"
#include "device/serial_port.h"
#include "device/settings.h"
#include "recorders/measurement_settings.h"
#include "recorders/timed_recorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>

namespace recorders_test {

class RecorderFixture : public ::testing::Test {
protected:
    static constexpr std::uint32_t kClockStart = 0xFFFFFF00u;
    // 2024-03-05 07:08:09 UTC.
    static constexpr std::time_t kWallStart = 1709622489;

    std::uint32_t now = kClockStart;
    ChipBus* bus = nullptr;
    FakeHost host;
    RecordingPlot plot;

    void SetUp() override {
        device::ClosePort();
        device::ResetFacade();
        device::ResetSettings();
        recorders::ResetMeasurementSettings();
        auto chips = std::make_unique<ChipBus>();
        bus = chips.get();
        device::SetI2cBackend(std::move(chips));
        device::SetMillisecondClock([this] { return now; });
        device::SetWallClock(
            [this] { return kWallStart + static_cast<std::time_t>((now - kClockStart) / 1000); });
    }

    void TearDown() override {
        device::ClosePort();
        device::SetI2cBackend(nullptr);
        device::SetMillisecondClock({});
        device::SetWallClock({});
        recorders::ResetMeasurementSettings();
    }

    // Fires the timer while it is enabled, each tick `late` ms after the planned interval;
    // `before` sets the readings for the tick. Returns the number of ticks.
    int RunTimer(recorders::TimedRecorder& recorder, int late = 0,
                 const std::function<void(int)>& before = {}, int limit = 100000) {
        int ticks = 0;
        while (host.timerEnabled && ticks < limit) {
            now += static_cast<std::uint32_t>(host.timerInterval + late);
            if (before) before(ticks);
            recorder.Tick();
            ++ticks;
        }
        return ticks;
    }
};

} // namespace recorders_test
