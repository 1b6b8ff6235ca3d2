/*
 * Turns operand texts into numbers and applies one operator to a byte. OperandValue hands texts
 * made up of O, I, T and X to ApplyBitPattern and the rest to EvaluateOperand; ArithmeticStatement
 * passes that value on to ApplyArithmetic, while AllOutputsStatement writes it to the outputs.
 * Zahl and the random seed live in Interpreter().
 */
#include "expressions.h"

#include "device/clock.h"
#include "device/facade.h"
#include "interpreter_state.h"
#include "number_syntax.h"
#include "program_text.h"

namespace lang {

std::int32_t EvaluateOperand(std::string_view text) {
    // Calls within the same second start from the same seed, so they draw the same ZUFALLSWERT.
    SeedRandom(device::WallClockSeconds());
    std::int32_t r = -1;
    if (Contains(text, "ZAHL")) r = Interpreter().Zahl;
    if (Contains(text, "A-EINGANG")) r = device::ReadAnalog(1);
    if (Contains(text, "B-EINGANG")) r = device::ReadAnalog(2);
    if (Contains(text, "ZUFALLSWERT")) r = RandomBelow(256);
    if (Contains(text, "EINGäNGE")) r = device::ReadInputs();
    if (Contains(text, "AUSGäNGE")) r = device::LastOutputs();
    for (int n = 0; n < 8; ++n) {
        if (Contains(text, kInputBitWords[n])) r = (device::ReadInputs() >> n) & 1;
    }
    if (text.empty()) return r;
    // A leading 0 gives 0 even when the rest is no number: for "0 V" ParseInteger fails at the
    // blank and this 0 stands.
    if (text[0] == '0') r = 0;
    if (const auto number = ParseInteger(text)) r = *number;
    return r;
}

bool IsBitPattern(std::string_view text) {
    return text.find_first_not_of("OITX") == std::string_view::npos;
}

std::uint8_t ApplyBitPattern(std::int32_t byte, std::string_view pattern) {
    // Example: byte 5 (binary 101) with "TOI" sets bit 0, clears bit 1 and toggles bit 2, which
    // gives 1.
    auto b = static_cast<std::uint32_t>(byte);
    std::uint32_t mask = 1;
    // Letters beyond the eighth from the right act on bits that the result drops.
    for (auto it = pattern.rbegin(); it != pattern.rend() && mask <= 0x80; ++it, mask <<= 1) {
        if (*it == 'I') b |= mask;
        if (*it == 'O') b &= ~mask;
        if (*it == 'T') b ^= mask;
    }
    return static_cast<std::uint8_t>(b & 0xFF);
}

std::int32_t OperandValue(std::string_view text, std::int32_t byte) {
    // The empty text counts as a pattern and returns the byte unchanged, so a missing operand
    // never reaches EvaluateOperand from here.
    return IsBitPattern(text) ? ApplyBitPattern(byte, text) : EvaluateOperand(text);
}

std::uint8_t ApplyArithmetic(std::uint8_t zahl, char op, std::int32_t value) {
    // 64 bits so that no product or difference of a byte and a 32-bit value overflows.
    const std::int64_t z = zahl;
    const std::int64_t v = value;
    // Results wrap modulo 256: 3 - 5 is -2 and becomes 254.
    const auto low8 = [](std::int64_t x) { return static_cast<std::uint8_t>(x & 0xFF); };
    // Keeps the count within 0 to 31, because a negative or too large shift is undefined: 33
    // shifts by 1, -1 by 31.
    const unsigned shift = static_cast<unsigned>(value) & 31u;
    switch (op) {
    case '=':
        return low8(v);
    case '+':
        return low8(z + v);
    case '-':
        return low8(z - v);
    case '*':
        return low8(z * v);
    case '/':
        return v == 0 ? zahl : low8(z / v);
    case '&':
        return low8(z & v);
    case '|':
        return low8(z | v);
    case '~':
        return low8(z ^ v);
    case '!':
        return low8(~z);
    case '<':
        return low8(static_cast<std::int64_t>(static_cast<std::uint64_t>(zahl) << shift));
    case '>':
        return low8(z >> shift);
    default:
        return zahl;
    }
}

} // namespace lang
