// Time of a whole firmware upload to the emulated Uno and Nano (simulated time paced to the
// wall clock): Trovela's upload with its read-back against avrdude writing and verifying the
// same .hex, each on a fresh board that resets into its bootloader when the port is opened.
// Prints the table for bench/README.md; run with --benchmark_enable_random_interleaving=true.
#include "device/arduino_upload.h"
#include "device/serial_port.h"
#include "emulated_uno.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

class SilentUi : public device::UploadUi {
public:
    bool Confirm(const std::string&) override { return true; }
    void Inform(const std::string&) override {}
    void ClearLog() override {}
    void Log(const std::string&) override {}
    void Status(const std::string& text) override { last = text; }
    void Repaint() override {}
    bool CtrlKeyDown() override { return true; } // no reconnects: avrdude does none either
    void Connect() override {}
    void ShowIoPage() override {}
    std::string last;
};

// The Uno (its factory bootloader at 115200 baud) or a Nano clone (ATmegaBOOT at 57600).
struct Board {
    const char* bootloaderHex;
    int baud;
};
constexpr Board kUno{TROVELA_OPTIBOOT_HEX, 115200};
constexpr Board kNano{TROVELA_ATMEGABOOT_HEX, 57600};

void TrovelaUpload(benchmark::State& state, Board kind) {
    for (auto _ : state) {
        state.PauseTiming();
        simavr_harness::EmulatedUno board(simavr_harness::BootloaderBoard(kind.bootloaderHex));
        SilentUi ui;
        state.ResumeTiming();
        if (!device::UploadFirmware(board.PortName(), ui)) state.SkipWithError(ui.last.c_str());
        device::ClosePort();
    }
}

void AvrdudeUpload(benchmark::State& state, Board kind) {
    for (auto _ : state) {
        state.PauseTiming();
        simavr_harness::EmulatedUno board(simavr_harness::BootloaderBoard(kind.bootloaderHex));
        const std::string command = "timeout 60 avrdude -q -q -p atmega328p -c arduino -b " +
                                    std::to_string(kind.baud) + " -D -P /dev/" + board.PortName() +
                                    " -U flash:w:" TROVELA_INTERFACE_HEX ":i >/dev/null 2>&1";
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("avrdude failed");
    }
}

// Keeps the mean real time of each benchmark for the closing table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> medians;
};

} // namespace

BENCHMARK_CAPTURE(TrovelaUpload, Uno, kUno)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK_CAPTURE(AvrdudeUpload, Uno, kUno)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK_CAPTURE(TrovelaUpload, Nano, kNano)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK_CAPTURE(AvrdudeUpload, Nano, kNano)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n| upload (median of 5) | real time (ms) |\n|---|---|\n");
    for (const char* board : {"Uno", "Nano"}) {
        const double ours = reporter.medians[std::string("TrovelaUpload/") + board];
        const double theirs = reporter.medians[std::string("AvrdudeUpload/") + board];
        std::printf("| %s: Trovela (write + read-back) | %.0f |\n", board, ours);
        std::printf("| %s: avrdude (write + verify) | %.0f |\n", board, theirs);
        if (theirs > 0)
            std::printf("| %s: ratio Trovela / avrdude | %.2f |\n", board, ours / theirs);
    }
    benchmark::Shutdown();
    return 0;
}
