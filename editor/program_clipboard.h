#pragma once
// Program lines as clipboard text: copied as the file holds them, pasted as the loader takes them.
#include "editor/program_lists.h"

#include <string>
#include <string_view>
#include <vector>

namespace editor {

// The selected lines of the program text, each ended by LF, indentation included; empty when
// no line is selected.
std::string SelectedLinesText(const ProgramLists& lists);

// The program lines a clipboard text holds: lines split as the loader splits them, each line's
// indentation (its leading blanks and TABs) kept and every other control character a blank.
// A file's header up to "PROGRAMM" and the lines "PROGRAMM" and "ENDE." are left out.
std::vector<std::string> LinesFromText(std::string_view text);

// Inserts `lines` after the current line (never in front of "PROGRAMM" or after the last line)
// and selects them, the last one current. Nothing for no lines.
void PasteLines(ProgramLists& lists, const std::vector<std::string>& lines);

// Removes the selected lines but the first and the last line, which are never deleted, and
// returns them as SelectedLinesText does. The line after them becomes current.
std::string CutSelectedLines(ProgramLists& lists);

} // namespace editor
