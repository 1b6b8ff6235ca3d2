// "Ausgang", "Ausgänge", "Zahl" and "Warte": the statements that read fixed positions of the
// line, which is why a line without its leading blank behaves differently.
#include "device/facade.h"
#include "expressions.h"
#include "interpreter_state.h"
#include "number_syntax.h"
#include "program_text.h"
#include "step.h"

#include <cmath>
#include <limits>

namespace lang {
namespace {

// 1-based position two after the first occurrence of c, or 0 when c does not occur.
std::size_t TwoAfter(std::string_view text, char c) {
    const std::size_t at = text.find(c);
    return at == std::string_view::npos ? 0 : at + 3;
}

} // namespace

void OutputBitStatement(Step& step) {
    const std::string_view t = step.text;
    const std::string_view c = Copy(t, 10, 1);
    // Without "=" there is no value to read.
    const std::string_view v = Copy(t, TwoAfter(t, '='), 10);
    if (c.empty() || v.empty()) return;
    const int n = c[0] >= '0' && c[0] <= '7' ? c[0] - '0' : RandomBelow(8);
    const std::uint8_t b = device::LastOutputs();
    const auto m = static_cast<std::uint8_t>(1u << n);
    const bool zahlOdd = (Interpreter().Zahl & 1) != 0;
    switch (v[0]) {
    case 'Z':
        device::WriteOutputs(zahlOdd ? b | m : b & ~m);
        break;
    case 'O':
    case '0':
        device::WriteOutputs(b & ~m);
        break;
    case 'I':
    case '1':
        device::WriteOutputs(b | m);
        break;
    case 'T':
        device::WriteOutputs(b ^ m);
        break;
    case 'A':
    case 'P':
        device::WriteAnalog(Interpreter().Zahl);
        break;
    default:
        break;
    }
}

void AllOutputsStatement(Step& step) {
    // Position 14 is the first byte after " AUSGäNGE = "; the umlaut counts twice.
    const std::string v = StripIndent(Copy(step.text, 14, 11));
    const std::int32_t r = OperandValue(v, device::LastOutputs());
    if (r >= 0) device::WriteOutputs(static_cast<std::uint8_t>(r & 0xFF));
}

void ArithmeticStatement(Step& step) {
    const std::string_view t = step.text;
    if (t.size() < 7) return;
    const char op = t[6];
    // The second byte of "ä": an "Ausgänge = Zahl" line, which must not touch Zahl.
    if (op == '\xA4') return;
    InterpreterState& state = Interpreter();
    const std::int32_t v = OperandValue(Copy(t, TwoAfter(t, op), 11), state.Zahl);
    state.Zahl = ApplyArithmetic(state.Zahl, op, v);
}

void WaitStatement(Step& step) {
    const std::vector<std::string_view> pieces = SplitAtBlanks(step.text);
    if (pieces.size() < 3) return;
    std::string seconds(pieces[pieces.size() - 2]);
    for (char& ch : seconds)
        if (ch == ',') ch = '.';
    const auto s = ParseReal(seconds);
    if (!s) return;
    // Ties to even; a wait longer than the counter can hold is cut to its largest value.
    const double ms = std::nearbyint(*s * 1000);
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    Interpreter().WaitMilliseconds = static_cast<std::int32_t>(ms > kMax   ? kMax
                                                               : ms < kMin ? kMin
                                                                           : ms);
    device::StopwatchReset();
}

} // namespace lang
