// The recorder work that happens on the GUI thread, without the widgets: one tick on the
// simulation, the redraw of a full buffer, and the automatic save of a full day.
#include "answering_bus.h"
#include "recorders/export_text.h"
#include "recorders/measurement_file.h"
#include "recorders/measurement_settings.h"
#include "recorders/time_channels.h"
#include "recorders/time_recorder.h"

#include "device/clock.h"
#include "device/facade.h"
#include "device/i2c_bus.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace recorders;

class CountingPlot : public Plot {
public:
    long lines = 0;
    void SetLineColour(LineColour) override {}
    void DrawLine(double, double, double, double) override { ++lines; }
    void XorMarker(double, double) override {}
    void Invalidate() override {}
};

class QuietHost : public RecorderHost {
public:
    bool timer = false;
    void ShowStatus(const std::string&) override {}
    void NoHardClick() override {}
    void SetRunning(bool) override {}
    void StartTimer(int) override { timer = true; }
    void StopTimer() override { timer = false; }
    void AutoSave() override {}
    void ShowLiveValue(LiveLabel, double) override {}
    void ShowInk(int, bool) override {}
};

// A recording of " 20 Minuten" that has counted its 1500 samples, on a virtual clock.
struct FullRecording {
    std::uint32_t now = 0;
    QuietHost host;
    CountingPlot plot;
    TimeRecorder recorder{host, plot};

    explicit FullRecording(int channel) {
        device::SetI2cBackend(std::make_unique<AnsweringBus>());
        device::SetMillisecondClock([this] { return now; });
        recorder.SetDurationItem(11);
        recorder.SetChannel(channel);
        recorder.Click();
        while (host.timer) {
            now += 800;
            recorder.Tick();
        }
        device::SetMillisecondClock({});
        device::SetI2cBackend(nullptr);
    }
};

// A tick as the timer runs it, on the facade's simulation without an I2C bus.
void BM_TimeTickOnSimulation(benchmark::State& state) {
    QuietHost host;
    CountingPlot plot;
    TimeRecorder recorder(host, plot);
    recorder.SetDurationItem(22);
    recorder.Click();
    for (auto _ : state)
        recorder.Tick();
    recorder.Click();
}
BENCHMARK(BM_TimeTickOnSimulation)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_RedrawFullBuffer(benchmark::State& state) {
    FullRecording full(static_cast<int>(state.range(0)));
    for (auto _ : state)
        full.recorder.Painted();
    state.counters["lines"] = static_cast<double>(full.plot.lines) / state.iterations();
}
BENCHMARK(BM_RedrawFullBuffer)->Arg(kChannelA)->Arg(kChannelAB)->Unit(benchmark::kMicrosecond);

void BM_SaveFullDay(benchmark::State& state) {
    FullRecording full(kChannelAB);
    const auto dir = std::filesystem::temp_directory_path() / "trovela-bench-save";
    std::filesystem::create_directories(dir);
    SetMeasurementDirectory(dir.string() + "/");
    for (auto _ : state) {
        const auto cells = TimeExportCells(full.recorder.Samples(), kChannelAB, CountsPerVolt());
        benchmark::DoNotOptimize(SaveToMeasurementDirectory("TY.txt", ExportText(cells)));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveFullDay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
