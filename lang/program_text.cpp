/*
 * Byte-wise helpers for program lines; each returns a new value and leaves its input alone.
 */
#include "program_text.h"

#include <algorithm>

namespace lang {

std::string StripIndent(std::string_view line) {
    std::size_t k = 0;
    // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and would
    // count as indentation.
    while (k < line.size() && static_cast<unsigned char>(line[k]) < 0x21)
        ++k;
    if (k == 0) return std::string(line);
    // Keeps the last indent character, be it blank or TAB, so fixed positions in the statement
    // match at every nesting depth.
    return std::string(line.substr(k - 1));
}

int TabDepth(std::string_view line) {
    return static_cast<int>(std::count(line.begin(), line.end(), '\t'));
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

std::string DisplayLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == '\t')
            out += "    ";
        else
            out += c;
    }
    return out;
}

} // namespace lang
