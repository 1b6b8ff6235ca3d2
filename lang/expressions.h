#pragma once
// Values of operand texts and the arithmetic of the "Zahl" statement. Texts are upper-cased
// program text.
#include <array>
#include <cstdint>
#include <string_view>

namespace lang {

// The words for the single inputs, "EINGANG 0" to "EINGANG 7".
inline constexpr std::array<std::string_view, 8> kInputBitWords = {
    "EINGANG 0", "EINGANG 1", "EINGANG 2", "EINGANG 3",
    "EINGANG 4", "EINGANG 5", "EINGANG 6", "EINGANG 7"};

// The value of an operand: a number wins over a word, of several words the last in the
// table wins; -1 when the text has no value. Re-seeds the random generator from the
// wall-clock time in whole seconds.
std::int32_t EvaluateOperand(std::string_view text);

// Every character one of "O", "I", "T", "X"; the empty text is a bit pattern.
bool IsBitPattern(std::string_view text);

// Right to left from bit 0: "I" sets, "O" clears, "T" toggles, anything else keeps.
std::uint8_t ApplyBitPattern(std::int32_t byte, std::string_view pattern);

// The value of an operand relative to the current byte: a bit pattern acts on the byte.
std::int32_t OperandValue(std::string_view text, std::int32_t byte);

// The new Zahl for an operator character of the "Zahl" statement.
std::uint8_t ApplyArithmetic(std::uint8_t zahl, char op, std::int32_t value);

} // namespace lang
