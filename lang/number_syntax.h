#pragma once
// The two ways program text is read as a number. Neither depends on the C locale.
#include <cstdint>
#include <optional>
#include <string_view>

namespace lang {

// Optional blanks or TABs, an optional sign, then digits: decimal, or hexadecimal after "$",
// "X" or "0X", binary after "%", octal after "&". Nothing may follow; the signed value must
// fit 32 bits.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// Optional blanks or TABs, an optional sign, digits with "." as decimal point, an optional
// exponent. No comma, no "inf" or "nan".
std::optional<double> ParseReal(std::string_view text);

} // namespace lang
