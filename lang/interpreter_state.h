#pragma once
// The interpreter's state: exists once for the life of the process, nothing of it is saved.
#include <array>
#include <cstdint>
#include <ctime>
#include <string>

namespace lang {

class InterpreterHost;

struct LoopEntry {
    std::int32_t ReturnLine = 0;
    std::int32_t PassCount = 0;
};

struct IfEntry {
    bool ConditionHeld = false;
    std::int32_t BlockDepth = 0;
};

// A runaway program (a "Wiederhole" without its "Bis" inside another loop pushes once per
// pass) ends its run when a stack is full instead of writing past it.
constexpr int kStackCapacity = 512;

struct InterpreterState {
    std::int32_t ProgramCounter = 0;
    std::int32_t MarkedLine = 0;
    bool MarkExecutedLine = true;
    std::uint8_t Zahl = 0;
    // Survives stopping and starting: a pending wait delays the next run.
    std::int32_t WaitMilliseconds = 0;
    double ClockStart = 0;
    bool ClockRunning = false;
    double ClockSeconds = 0;
    // Slots keep their contents after a pop; "Schreibe Durchläufe" may read them.
    std::array<LoopEntry, kStackCapacity> LoopStack{};
    std::int32_t LoopTop = -1;
    std::array<IfEntry, kStackCapacity> IfStack{};
    std::int32_t IfCount = 0;
    std::uint32_t RandomSeed = 0;
    // The window of the current step; conditions ask it for the Ctrl key.
    InterpreterHost* Host = nullptr;
    // Set when a step ended the run because the program cannot go on; the status text.
    std::string AbortMessage;
};

InterpreterState& Interpreter();

// Everything back to the values at process start (tests).
void ResetInterpreter();

// The language's pseudo-random numbers: RandomBelow(n) gives 0..n-1 for n > 0.
void SeedRandom(std::time_t seconds);
int RandomBelow(int n);

} // namespace lang
