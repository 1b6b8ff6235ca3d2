#pragma once
// The program text the interpreter reads and files store, and the display copy the user sees
// and selects in, kept index for index.
#include <string>
#include <string_view>
#include <vector>

namespace editor {

struct ProgramLists {
    std::vector<std::string> real;    // ListBox1real: one blank, one TAB per level, the statement
    int realIndex = -1;               // its item index: new lines go in front of this line
    std::vector<std::string> display; // ListBox1p: the same lines, TABs as four blanks
    std::vector<bool> selected;       // ListBox1p's selection, one flag per line
    int current = -1;                 // ListBox1p's current line, -1 when there is none
};

// ListBox1realClick: the display copy made anew from the program text; selection and current
// line are lost.
void RebuildDisplayCopy(ProgramLists& lists);

// Makes `line` the current and only selected line of the display copy (-1: none).
void SelectOnly(ProgramLists& lists, int line);

// Replaces the whole program (start-up, "Alles löschen", a loaded file), rebuilds the display
// copy and makes `current` the current line.
void SetProgram(ProgramLists& lists, std::vector<std::string> program, int current);

// The start-up example and the cleared program.
std::vector<std::string> StartupProgram();
std::vector<std::string> ClearedProgram();

// Inserts one blank, the block depth in TABs and `text` in front of the line at the item index
// and makes the line that was there the item index again. Nothing for an empty text.
void InsertLine(ProgramLists& lists, std::string_view text);

// Inserts a loop skeleton (kind 9: "Wiederhole", "Bis" condition) or an if skeleton (kind 10:
// "Wenn" condition "Dann", "Sonst", "EndeWenn") and makes its "Bis" or "Sonst" line the item
// index, so the next statement lands in the first body. Nothing for an empty condition.
void InsertBlock(ProgramLists& lists, int kind, std::string_view condition);

// Button1pClick: builds the statement of the active page of PageControl2 (for the block pages,
// the condition of the active condition page) from the picker texts, inserts it in front of the
// current line, rebuilds the display copy and selects the item index.
void InsertFromPage(ProgramLists& lists, int page, int conditionPage, std::string_view p1,
                    std::string_view p2);

// Deletes the unbroken run of selected lines that starts at the current line; the first and the
// last line are never deleted. Both lists lose the same lines; the display copy is not rebuilt.
void DeleteLines(ProgramLists& lists);

} // namespace editor
