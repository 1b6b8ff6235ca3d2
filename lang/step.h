#pragma once
// One step's view of the line it executes, shared by the statement handlers.
#include "interpreter_host.h"

#include <string>
#include <string_view>
#include <vector>

namespace lang {

struct Step {
    const std::vector<std::string>& program;
    InterpreterHost& host;
    std::string line; // the line, upper-cased
    std::string text; // the line with its indentation reduced to one character
    bool stop = false;
    bool aborted = false;
};

// Up to count bytes of text from the 1-based position on; empty beyond the end.
std::string_view Copy(std::string_view text, std::size_t position, std::size_t count);

// Pieces between blanks, empty ones included: " A  B" gives "", "A", "", "B".
std::vector<std::string_view> SplitAtBlanks(std::string_view text);

// Line index of the program, or the empty text when there is no such line.
std::string_view LineAt(const std::vector<std::string>& program, std::int32_t index);

// Ends the run: the program cannot go on without writing past a stack.
void AbortRun(Step& step, const std::string& message);

void OutputBitStatement(Step& step);
void AllOutputsStatement(Step& step);
void ArithmeticStatement(Step& step);
void WaitStatement(Step& step);
void WriteStatement(Step& step);

void LoopStart(Step& step);
// Each gives the line that runs next.
std::int32_t LoopEnd(Step& step);
std::int32_t WennResult(Step& step);
std::int32_t SonstResult(Step& step);
void EndeWenn();

} // namespace lang
