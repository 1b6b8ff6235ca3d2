/*
 * Reads text as a 32-bit integer or a real number and reports failure as an empty optional. Both
 * parsers let small helpers shorten the view from the front, blanks first and then the sign.
 * ParseInteger takes the base prefix after the sign, so "-$10" is -16. ParseReal checks the shape
 * by index and leaves the conversion to from_chars.
 */
#include "number_syntax.h"

#include <charconv>
#include <limits>
#include <string>

namespace lang {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view SkipLeadingBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return text.substr(i);
}

// Consumes an optional sign; true when it was "-".
bool TakeSign(std::string_view& text) {
    if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
    const bool negative = text[0] == '-';
    text.remove_prefix(1);
    return negative;
}

int DigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Larger than every base, so the one test against the base rejects foreign characters as well
    // as digits that are too big, such as "8" in octal.
    return 99;
}

int TakeBase(std::string_view& text) {
    // The two-character prefix needs its own test: a leading "0" would otherwise select base 10,
    // and the "X" after it would fail as a digit.
    if (text.starts_with("0X") || text.starts_with("0x")) {
        text.remove_prefix(2);
        return 16;
    }
    if (text.empty()) return 10;
    switch (text[0]) {
    case '$':
    case 'X':
    case 'x':
        text.remove_prefix(1);
        return 16;
    case '%':
        text.remove_prefix(1);
        return 2;
    case '&':
        text.remove_prefix(1);
        return 8;
    default:
        return 10;
    }
}

std::size_t SkipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

} // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    text = SkipLeadingBlanks(text);
    const bool negative = TakeSign(text);
    const int base = TakeBase(text);
    // A sign or prefix alone, such as "-" or "$", is no number.
    if (text.empty()) return std::nullopt;
    // Accumulate the magnitude in 64 bits; anything beyond 2^31 cannot fit either way.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        const int digit = DigitValue(c);
        if (digit >= base) return std::nullopt;
        magnitude = magnitude * base + digit;
        // Testing after each digit keeps the magnitude at 2^31 or less before the next
        // multiplication, so the 64-bit value cannot overflow however long the text is.
        if (magnitude > kLimit) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // The loop lets 2^31 itself through because -2147483648 is valid; the positive value is
    // refused here.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<double> ParseReal(std::string_view text) {
    text = SkipLeadingBlanks(text);
    // from_chars accepts no leading "+", so the sign is taken off here and applied to the result.
    const bool negative = TakeSign(text);
    // Validate the shape first: from_chars would also take "inf", "nan" and hex floats.
    std::size_t i = SkipDigits(text, 0);
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." does not.
    std::size_t digits = i;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = SkipDigits(text, i + 1);
        digits += fraction - i - 1;
        i = fraction;
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        const std::size_t end = SkipDigits(text, e);
        if (end == e) return std::nullopt;
        i = end;
    }
    if (i != text.size()) return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A well-formed number can still fail here: "1E999" is out of range for a double.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

} // namespace lang
