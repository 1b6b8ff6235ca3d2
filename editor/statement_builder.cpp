/*
 * Assembles one program line from a page's pieces and two picker texts. Both texts are cleaned
 * first, then the one that validatedTag names is checked, and only then is anything joined, so a
 * refused value leaves no partial line.
 */
#include "statement_builder.h"

#include "lang/expressions.h"
#include "lang/number_syntax.h"
#include "lang/program_text.h"

namespace editor {

namespace {

std::string TrimmedBlanks(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // A non-blank is sure to exist here, so the second search succeeds: "  2.5 " gives first 2,
    // last 4, length 3.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string ControlsAsBlanks(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

bool IsValidValue(std::string_view text) {
    const std::string u = lang::UpperAscii(text);
    if (u == "ZUFALLSWERT" || u == "ZAHL") return true;
    if (u.find("EING") != std::string::npos || u.find("AUSG") != std::string::npos) return true;
    // Zero passes by its spelling, as the numeric range below starts at 1.
    if (u == "0") return true;
    // The interpreter's own readings, so the editor accepts exactly what a run will take.
    const auto value = lang::ParseInteger(u);
    if (value && *value >= 1 && *value <= 255) return true;
    return lang::IsBitPattern(u);
}

std::string BuildLine(const PageSpec& page, std::string_view rawP1, std::string_view rawP2) {
    const std::string p1 = TrimmedBlanks(ControlsAsBlanks(rawP1));
    const std::string p2 = TrimmedBlanks(ControlsAsBlanks(rawP2));
    if (page.validatedTag == 1 && !IsValidValue(p1)) return {};
    if (page.validatedTag == 2 && !IsValidValue(p2)) return {};
    std::string line;
    for (const Piece& piece : page.pieces) {
        if (piece.tag == 0) {
            line += piece.text;
            continue;
        }
        // A copy, so that "2,5" becomes "2.5" here while commas in the fixed pieces stay.
        std::string text(piece.tag == 1 ? p1 : p2);
        if (page.commaToDot)
            for (char& c : text)
                if (c == ',') c = '.';
        line += text;
    }
    return line;
}

} // namespace editor
