// How long one interpreter step takes, against the simulation (no serial port, no I2C bus).
#include "lang/execute_step.h"
#include "lang/interpreter_host.h"
#include "lang/interpreter_state.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class SilentHost : public lang::InterpreterHost {
public:
    void AddOutputLine(const std::string&) override {}
    void ClearOutput() override {}
    void SetStatusText(const std::string&) override {}
    void SelectDisplayLine(int) override {}
    void DeselectDisplayLine(int) override {}
    void ClickRecorderButton(lang::Recorder) override {}
    bool CtrlKeyDown() override { return false; }
    void SignalTone() override {}
};

// Arithmetic, outputs, an if block and a loop that never ends; no statement that waits for
// the display or a converter.
void LoopHeavyProgram(benchmark::State& state) {
    const std::vector<std::string> program = {
        "PROGRAMM",
        " Wiederhole",
        " \tZahl + 3",
        " \tAusgänge = Zahl",
        " \tWenn Zahl & 1 Dann",
        " \t\tAusgang 7 = T",
        " \tSonst",
        " \t\tAusgänge = OIXT",
        " \tEndeWenn",
        " Bis Durchläufe < 0",
        "ENDE.",
    };
    SilentHost host;
    lang::ResetInterpreter();
    for (auto _ : state)
        benchmark::DoNotOptimize(lang::ExecuteStep(program, host));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LoopHeavyProgram);

// A false "Wenn" on line 1 whose "EndeWenn" is near the end of a 5,000-line program.
void FalseWennScan(benchmark::State& state) {
    std::vector<std::string> program = {"PROGRAMM", " Wenn Zahl = 1 Dann"};
    while (program.size() < 4998)
        program.push_back(" \tZahl + 1");
    program.push_back(" EndeWenn");
    program.push_back("ENDE.");
    SilentHost host;
    lang::ResetInterpreter();
    lang::InterpreterState& interpreter = lang::Interpreter();
    for (auto _ : state) {
        interpreter.ProgramCounter = 1;
        interpreter.IfCount = 0;
        benchmark::DoNotOptimize(lang::ExecuteStep(program, host));
    }
    if (interpreter.ProgramCounter != 4998) state.SkipWithError("the scan missed its EndeWenn");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FalseWennScan);

// One statement that reads analog input A: without a bus the facade still tries every
// converter before it simulates, so this measures the facade, not the interpreter.
void StepReadingAnalogInput(benchmark::State& state) {
    const std::vector<std::string> program = {"PROGRAMM", " Wiederhole", " \tZahl = A-Eingang",
                                              " Bis Durchläufe < 0", "ENDE."};
    SilentHost host;
    lang::ResetInterpreter();
    for (auto _ : state)
        benchmark::DoNotOptimize(lang::ExecuteStep(program, host));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StepReadingAnalogInput)->Iterations(60)->Unit(benchmark::kMillisecond);

// One "Schreibe" step on a line that repeats a replaced word: "Eingang 0 " (an input word)
// or "Schreibe 0 " (the display row) as often as the argument says. Its cost must grow with
// the line, not with its square: 300,000 repetitions should cost about 3 times 100,000.
void WriteLineOfRepeatedWords(benchmark::State& state, const std::string& word) {
    std::string line = " Schreibe ";
    for (std::int64_t i = 0; i < state.range(0); ++i)
        line += word;
    const std::vector<std::string> program = {"PROGRAMM", line, "ENDE."};
    SilentHost host;
    lang::ResetInterpreter();
    lang::InterpreterState& interpreter = lang::Interpreter();
    for (auto _ : state) {
        interpreter.ProgramCounter = 1;
        benchmark::DoNotOptimize(lang::ExecuteStep(program, host));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
}
BENCHMARK_CAPTURE(WriteLineOfRepeatedWords, InputWord, std::string("Eingang 0 "))
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteLineOfRepeatedWords, RowWord, std::string("Schreibe 0 "))
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond);

} // namespace
