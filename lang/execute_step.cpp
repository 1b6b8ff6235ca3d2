/*
 * Runs a program one line per call, so the caller keeps control between lines and repeats until
 * the result is false. A call either checks a pending wait or takes the line at ProgramCounter,
 * marks it and runs the action of each keyword it contains, in table order. Actions share a Step
 * for the line and the interpreter state for everything that outlasts it. They steer the run by
 * moving the counter or setting stop or aborted.
 */
#include "execute_step.h"

#include "device/facade.h"
#include "device/lcd.h"
#include "interpreter_state.h"
#include "program_clock.h"
#include "program_text.h"
#include "step.h"

#include <array>

namespace lang {
namespace {

// The action is a plain function pointer, so a lambda in the table cannot capture; what it needs
// must come through Step or Interpreter().
struct Keyword {
    std::string_view word;
    void (*action)(Step&);
};

// A target of 7 is stored as 6 and becomes 7 at the end of the step. A target equal to the
// program's length ends the run there.
void Jump(std::int32_t next) {
    // The step adds one after the statements ran.
    Interpreter().ProgramCounter = next - 1;
}

// Each test is made on the same line, independently: one line can run several statements.
const std::array<Keyword, 15> kKeywords = {{
    {"AUSGANG", OutputBitStatement},
    {"AUSGäNGE", AllOutputsStatement},
    {"ZAHL", ArithmeticStatement},
    {"WARTE", WaitStatement},
    {"UHR START", [](Step&) { StartProgramClock(); }},
    {"UHR STOP", [](Step&) { StopProgramClock(); }},
    {"NEUES BLATT",
     [](Step& step) {
         device::LcdClear();
         step.host.ClearOutput();
     }},
    {"SIGNALTON", [](Step& step) { step.host.SignalTone(); }},
    {"SCHREIBE ", WriteStatement},
    {"WIEDERHOLE", LoopStart},
    {"BIS", [](Step& step) { Jump(LoopEnd(step)); }},
    {"DANN", [](Step& step) { Jump(WennResult(step)); }},
    {"SONST", [](Step& step) { Jump(SonstResult(step)); }},
    {"ENDEWENN", [](Step&) { EndeWenn(); }},
    {"ENDE.", [](Step& step) { step.stop = true; }},
}};

void StartOfRun(InterpreterState& state) {
    state.Zahl = 0;
    state.ClockSeconds = 0;
    state.ClockRunning = false;
    state.LoopTop = -1;
    state.IfCount = 0;
}

void MarkLine(InterpreterState& state, InterpreterHost& host, std::int32_t count) {
    if (state.MarkExecutedLine) {
        host.SelectDisplayLine(state.ProgramCounter);
        // The old mark is removed only if it is another line and still inside the program, which
        // may have become shorter since.
        if (state.MarkedLine != state.ProgramCounter && state.MarkedLine >= 0 &&
            state.MarkedLine < count)
            host.DeselectDisplayLine(state.MarkedLine);
    }
    state.MarkedLine = state.ProgramCounter;
}

} // namespace

bool ExecuteStep(const std::vector<std::string>& program, InterpreterHost& host) {
    InterpreterState& state = Interpreter();
    // Conditions reach the Ctrl key through this pointer, so it is set before any statement runs.
    state.Host = &host;
    // While a wait is pending no line runs and the counter stays. The call that finds the time
    // elapsed only clears the wait; the next one executes a line.
    if (state.WaitMilliseconds != 0) {
        // Compared in 64 bits: a negative wait ends at once.
        if (static_cast<std::int64_t>(device::StopwatchElapsed()) >= state.WaitMilliseconds)
            state.WaitMilliseconds = 0;
        return true;
    }
    if (state.ProgramCounter == 0) StartOfRun(state);
    const auto count = static_cast<std::int32_t>(program.size());
    // The program may have been shortened under a running program.
    if (state.ProgramCounter < 0 || state.ProgramCounter >= count) return false;

    Step step{
        program, host, UpperAscii(program[static_cast<std::size_t>(state.ProgramCounter)]), {}};
    step.text = StripIndent(step.line);
    MarkLine(state, host, count);
    for (const Keyword& keyword : kKeywords) {
        if (!Contains(step.line, keyword.word)) continue;
        keyword.action(step);
        // An abort skips the remaining keywords and leaves the counter unadvanced.
        if (step.aborted) return false;
    }
    state.ProgramCounter += 1;
    if (state.ProgramCounter >= count) step.stop = true;
    return !step.stop;
}

} // namespace lang
