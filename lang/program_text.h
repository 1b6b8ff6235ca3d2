#pragma once
// Program lines are UTF-8 byte strings: one blank, one TAB per nesting level, the statement.
// Positions, lengths and upper-casing are byte-based ("ä" is two bytes).
#include <string>
#include <string_view>

namespace lang {

// Drops the leading characters below 0x21 except the last one, so exactly one stays in front
// of the statement; a line without such characters is returned unchanged.
std::string StripIndent(std::string_view line);

// The number of TAB characters anywhere in the line.
int TabDepth(std::string_view line);

// ASCII-only upper-casing: a-z become A-Z, every other byte stays.
std::string UpperAscii(std::string_view text);

// Keywords are recognised anywhere in a line, not only at its start.
bool Contains(std::string_view text, std::string_view word);

// The display copy of a line: every TAB shown as four blanks.
std::string DisplayLine(std::string_view line);

} // namespace lang
