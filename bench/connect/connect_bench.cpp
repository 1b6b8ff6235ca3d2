// Time of one connect procedure, as the button runs it: against a freshly plugged emulated
// Uno (the interface firmware behind the bootloader, which the open resets into), against a
// pseudo-terminal interface that answers at once, and against a port where nothing answers.
// Prints the table for bench/README.md; run with --benchmark_enable_random_interleaving=true.
#include "device/detection.h"
#include "device/serial_port.h"
#include "emulated_uno.h"
#include "pty_peer/pty_peer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Closes the port after each attempt, so that the next one starts without it open. An outcome
// other than the expected one marks the benchmark as failed with the procedure's own message, so
// that its time is not taken for a valid one.
void Connect(benchmark::State& state, const std::string& port, bool expectConnected) {
    const device::ConnectResult result = device::ConnectProcedure(port, false, nullptr);
    device::ClosePort();
    if (result.connected != expectConnected) state.SkipWithError(result.message.c_str());
}

void FreshUno(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets a new board, built while the timer stands still, so that its setup
        // does not count as connect time.
        simavr_harness::EmulatedUno board(simavr_harness::ProgrammedUno());
        state.ResumeTiming();
        Connect(state, board.PortName(), true);
    }
}

void AnsweringInterface(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        pty_peer::PtyPeer peer;
        peer.Answer(211, {0});
        peer.Answer(13, {3});
        state.ResumeTiming();
        Connect(state, peer.PortName(), true);
    }
}

void SilentPort(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        pty_peer::PtyPeer peer;
        state.ResumeTiming();
        Connect(state, peer.PortName(), false);
    }
}

class TableReporter : public benchmark::ConsoleReporter {
public:
    // Prints the normal console output first, then picks the two aggregates main needs.
    // function_name is the bare name, such as "SilentPort", without the suffixes for iterations
    // and repetitions, and so matches the row keys in main.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate) continue;
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            if (run.aggregate_name == "max")
                maxima[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> medians, maxima;
};

// Starts from 0, which suits times as they are not negative: {820, 1400, 900} gives 1400, an empty
// vector 0.
double Max(const std::vector<double>& v) {
    double m = 0;
    for (double x : v)
        m = std::max(m, x);
    return m;
}

} // namespace

// One iteration per repetition makes every repetition a single connect, so median and max are
// taken over five of them. Real time counts because waiting on a port uses hardly any CPU time.
// The table's ms heading relies on the unit set here, and "max" is the name ReportRuns looks for.
#define CONNECT_BENCHMARK(name)                                                                    \
    BENCHMARK(name)                                                                                \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Iterations(1)                                                                            \
        ->Repetitions(5)                                                                           \
        ->ComputeStatistics("max", Max)

CONNECT_BENCHMARK(FreshUno);
CONNECT_BENCHMARK(AnsweringInterface);
CONNECT_BENCHMARK(SilentPort);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n| connect (5 repetitions) | median (ms) | max (ms) |\n|---|---|---|\n");
    const char* const rows[][2] = {
        {"FreshUno", "freshly plugged emulated Uno, bootloader first"},
        {"AnsweringInterface", "interface answering at once (pseudo-terminal)"},
        {"SilentPort", "port where nothing answers"},
    };
    // operator[] gives 0 for a benchmark that a filter left out, so its row still prints.
    for (const auto& row : rows)
        std::printf("| %s | %.0f | %.0f |\n", row[1], reporter.medians[row[0]],
                    reporter.maxima[row[0]]);
    benchmark::Shutdown();
    return 0;
}
