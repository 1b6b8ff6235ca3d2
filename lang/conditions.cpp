/*
 * Decides whether a condition holds by finding its subject word and comparing that subject's
 * current value with the rest of the text. The text is first split into words whose positions are
 * fixed: usually subject, operator, operand. Integer subjects go through Compare, single inputs
 * through InputBit, and the clock and pass count through CompareReal. Values come from the device
 * facade, the program clock and the shared interpreter state, whose Host must be set before the
 * Ctrl key can be read.
 */
#include "conditions.h"

#include "device/facade.h"
#include "expressions.h"
#include "interpreter_host.h"
#include "interpreter_state.h"
#include "number_syntax.h"
#include "program_clock.h"
#include "program_text.h"

namespace lang {
namespace {

char FirstCharacter(const std::string& word) {
    return word.empty() ? '\0' : word[0];
}

// The bit operators hold when the combined value is above zero: for x = 6, "& 3" gives 2 and
// holds, "& 1" gives 0 and does not.
bool Compare(std::int32_t x, const ConditionWords& w) {
    if (w[1].empty()) return false;
    const std::int32_t v = OperandValue(w[2], x);
    switch (w[1][0]) {
    case '=':
        return x == v;
    case '<':
        return x < v;
    case '>':
        return x > v;
    case '&':
        return (x & v) > 0;
    case '|':
        return (x | v) > 0;
    case '~':
        return (x ^ v) > 0;
    default:
        return false;
    }
}

// Word 1 is the input number and word 3 the wanted level; word 2 is not looked at. "EINGANG 3 = 1"
// tests mask 8, so inputs reading 10 satisfy it. A missing number means input 0, and the mask with
// 31 keeps the shift within 32 bits.
bool InputBit(const ConditionWords& w) {
    const std::int32_t n = ParseInteger(w[1]).value_or(0);
    const bool set = (device::ReadInputs() & (std::int32_t{1} << (n & 31))) != 0;
    switch (FirstCharacter(w[3])) {
    case '1':
    case 'I':
        return set;
    case '0':
    case 'O':
        return !set;
    default:
        return false;
    }
}

// The clock and the pass count compare as reals and also know "!" for "not equal".
bool CompareReal(double x, const ConditionWords& w) {
    const auto s = ParseReal(w[2]);
    // An operand that is no number makes the condition false for every operator, "!" included.
    if (!s) return false;
    switch (FirstCharacter(w[1])) {
    case '=':
        return x == *s;
    case '<':
        return x < *s;
    case '>':
        return x > *s;
    case '!':
        return x != *s;
    default:
        return false;
    }
}

// LoopStart enters a loop with count 1, so the first "Bis" sees 1; outside every loop the count is
// 0.
std::int32_t InnermostPassCount() {
    const InterpreterState& state = Interpreter();
    if (state.LoopTop < 0 || state.LoopTop >= kStackCapacity) return 0;
    return state.LoopStack[static_cast<std::size_t>(state.LoopTop)].PassCount;
}

} // namespace

ConditionWords SplitConditionWords(std::string_view text) {
    ConditionWords words;
    std::size_t i = 0;
    for (std::string& word : words) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        word.assign(text.substr(start, i - start));
    }
    return words;
}

bool CtrlKeyDown() {
    InterpreterHost* host = Interpreter().Host;
    return host != nullptr && host->CtrlKeyDown();
}

bool EvaluateCondition(std::string_view c) {
    bool r = false;
    const ConditionWords w = SplitConditionWords(c);
    if (Contains(c, "TASTENDRUCK")) r = CtrlKeyDown();
    if (Contains(c, "ZAHL")) r = Compare(Interpreter().Zahl, w);
    // This returns at once because "A-EINGANG" also contains "EINGANG", whose test below would
    // replace the result.
    if (Contains(c, "A-EINGANG")) return Compare(device::ReadAnalog(1), w);
    if (Contains(c, "B-EINGANG")) return Compare(device::ReadAnalog(2), w);
    if (Contains(c, "EINGäNGE")) r = Compare(device::ReadInputs(), w);
    if (Contains(c, "EINGANG")) r = InputBit(w);
    if (Contains(c, "ZEIT")) r = CompareReal(ProgramClockSeconds(), w);
    if (Contains(c, "DURCHLäUFE")) r = CompareReal(InnermostPassCount(), w);
    return r;
}

} // namespace lang
