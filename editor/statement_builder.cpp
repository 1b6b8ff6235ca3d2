#include "statement_builder.h"

#include "lang/program_text.h"

#include <cstdint>

namespace editor {

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// The integer syntax of the language on upper-cased text: leading blanks or TABs, a sign, then
// "$", "X" or "0X" for hexadecimal, "%" for binary, "&" for octal, or decimal digits; nothing
// may follow, and the value must fit 32 bits.
bool ReadInteger(std::string_view u, std::int64_t& value) {
    std::size_t i = u.find_first_not_of(" \t");
    if (i == std::string_view::npos) return false;
    bool negative = false;
    if (u[i] == '+' || u[i] == '-') negative = u[i++] == '-';
    std::string_view rest = u.substr(i);
    int base = 10;
    if (rest.starts_with("0X")) {
        base = 16, rest.remove_prefix(2);
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'X')) {
        base = 16, rest.remove_prefix(1);
    } else if (!rest.empty() && rest[0] == '%') {
        base = 2, rest.remove_prefix(1);
    } else if (!rest.empty() && rest[0] == '&') {
        base = 8, rest.remove_prefix(1);
    }
    if (rest.empty()) return false;
    std::uint64_t magnitude = 0;
    for (char c : rest) {
        const int digit = DigitValue(c);
        if (digit >= base) return false;
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (magnitude > 0xFFFFFFFFu) return false;
    }
    // Decimal numbers are signed 32-bit; the prefixed forms take all 32 bits as a pattern.
    std::int64_t v = base == 10 ? static_cast<std::int64_t>(magnitude)
                                : static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    if (negative) v = -v;
    if (base == 10 && (v > INT32_MAX || v < INT32_MIN)) return false;
    value = v;
    return true;
}

bool IsBitPattern(std::string_view u) {
    return u.find_first_not_of("OITX") == std::string_view::npos;
}

} // namespace

bool IsValidValue(std::string_view text) {
    const std::string u = lang::UpperAscii(text);
    if (u == "ZUFALLSWERT" || u == "ZAHL") return true;
    if (u.find("EING") != std::string::npos || u.find("AUSG") != std::string::npos) return true;
    if (u == "0") return true;
    std::int64_t value = 0;
    if (ReadInteger(u, value) && value >= 1 && value <= 255) return true;
    return IsBitPattern(u);
}

std::string BuildLine(const PageSpec& page, std::string_view p1, std::string_view p2) {
    if (page.validatedTag == 1 && !IsValidValue(p1)) return {};
    if (page.validatedTag == 2 && !IsValidValue(p2)) return {};
    std::string line;
    for (const Piece& piece : page.pieces) {
        if (piece.tag == 0) {
            line += piece.text;
            continue;
        }
        std::string text(piece.tag == 1 ? p1 : p2);
        if (page.commaToDot)
            for (char& c : text)
                if (c == ',') c = '.';
        line += text;
    }
    return line;
}

} // namespace editor
