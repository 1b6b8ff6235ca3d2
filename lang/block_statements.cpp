// "Wiederhole"/"Bis" and "Wenn"/"Sonst"/"EndeWenn". Block ends are found by the TAB count of
// the whole line, so the indentation carries the nesting.
#include "conditions.h"
#include "interpreter_state.h"
#include "program_text.h"
#include "step.h"

#include <algorithm>

namespace lang {
namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Contains on the upper-cased line, without building it: the scans walk the whole program.
bool ContainsUpper(std::string_view line, std::string_view word) {
    if (word.size() > line.size()) return false;
    for (std::size_t i = 0; i + word.size() <= line.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() && Upper(line[i + k]) == word[k])
            ++k;
        if (k == word.size()) return true;
    }
    return false;
}

// The first line after from that closes (or, with sonst, divides) the block at depth; the
// number of lines, which ends the program, when there is none.
std::int32_t ScanForward(const std::vector<std::string>& program, std::int32_t from,
                         std::int32_t depth, bool sonst) {
    const auto count = static_cast<std::int32_t>(program.size());
    for (std::int32_t i = from + 1; i < count; ++i) {
        const std::string& line = program[static_cast<std::size_t>(i)];
        if (TabDepth(line) != depth) continue;
        if (ContainsUpper(line, "ENDEWENN") || (sonst && ContainsUpper(line, "SONST"))) return i;
    }
    return count;
}

// The condition text: everything after the keyword and one blank.
std::string_view Argument(const Step& step) {
    return Copy(step.text, 6, 255);
}

} // namespace

void LoopStart(Step& step) {
    InterpreterState& state = Interpreter();
    if (state.LoopTop + 1 >= kStackCapacity) {
        AbortRun(step, " Programm abgebrochen: zu viele offene Wiederhole-Schleifen");
        return;
    }
    state.LoopTop += 1;
    state.LoopStack[static_cast<std::size_t>(state.LoopTop)] = {state.ProgramCounter + 1, 1};
}

std::int32_t LoopEnd(Step& step) {
    InterpreterState& state = Interpreter();
    const std::int32_t next = state.ProgramCounter + 1;
    if (EvaluateCondition(Argument(step))) {
        state.LoopTop = std::max(state.LoopTop - 1, -1);
        return next;
    }
    // A "Bis" without its "Wiederhole" has nowhere to return to.
    if (state.LoopTop < 0) return next;
    LoopEntry& loop = state.LoopStack[static_cast<std::size_t>(state.LoopTop)];
    loop.PassCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(loop.PassCount) + 1u);
    return loop.ReturnLine;
}

std::int32_t WennResult(Step& step) {
    InterpreterState& state = Interpreter();
    const std::string_view argument = Argument(step);
    // The argument ends with " DANN", which is not part of the condition.
    const bool held = EvaluateCondition(
        argument.substr(0, argument.size() - std::min<std::size_t>(5, argument.size())));
    if (state.IfCount >= kStackCapacity) {
        AbortRun(step, " Programm abgebrochen: zu viele offene Wenn-Blöcke");
        return state.ProgramCounter + 1;
    }
    const std::int32_t depth = TabDepth(LineAt(step.program, state.ProgramCounter));
    state.IfStack[static_cast<std::size_t>(state.IfCount)] = {held, depth};
    state.IfCount += 1;
    if (held) return state.ProgramCounter + 1;
    return ScanForward(step.program, state.ProgramCounter, depth, true);
}

std::int32_t SonstResult(Step& step) {
    const InterpreterState& state = Interpreter();
    // A "Sonst" outside every "Wenn" divides nothing.
    if (state.IfCount <= 0) return state.ProgramCounter + 1;
    const IfEntry& block = state.IfStack[static_cast<std::size_t>(state.IfCount - 1)];
    if (!block.ConditionHeld && TabDepth(step.line) == block.BlockDepth)
        return state.ProgramCounter + 1;
    return ScanForward(step.program, state.ProgramCounter, block.BlockDepth, false);
}

void EndeWenn() {
    InterpreterState& state = Interpreter();
    state.IfCount = std::max(state.IfCount - 1, 0);
}

} // namespace lang
