// What the virtual lab and the virtual display add to the simulation's calls (no serial port,
// no I2C bus): a poll of the I/O page per lab, and one "Schreibe" line on the display.
#include "device/clock.h"
#include "device/facade.h"
#include "device/lab.h"
#include "device/lcd.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// One poll as the I/O page makes it, the clock 1 ms further each time, the outputs toggled
// now and then so that the models keep moving.
void LabPoll(benchmark::State& state) {
    std::uint32_t now = 0;
    device::SetMillisecondClock([&now] { return now; });
    const std::string& name = device::LabNames()[static_cast<std::size_t>(state.range(0))];
    device::SelectLab(name);
    device::WriteAnalog(255);
    for (auto _ : state) {
        ++now;
        if (now % 1000 == 0) device::WriteOutputs(static_cast<std::uint8_t>(now / 1000));
        benchmark::DoNotOptimize(device::ReadAnalog(1));
        benchmark::DoNotOptimize(device::ReadAnalog(2));
        benchmark::DoNotOptimize(device::ReadInputs());
    }
    state.SetLabel(name);
    device::ResetFacade();
    device::SetMillisecondClock({});
}
BENCHMARK(LabPoll)->DenseRange(0, 4);

// A full row through the driver: cursor command and 20 characters, 84 expander bytes.
void DisplayLine(benchmark::State& state) {
    device::LcdGreeting();
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        device::LcdWriteLine(0, 1, odd ? "TEMPERATUR 25° GRAD " : "Grüße aus der Schule");
    }
    benchmark::DoNotOptimize(device::VirtualDisplay().Version());
}
BENCHMARK(DisplayLine);

} // namespace
