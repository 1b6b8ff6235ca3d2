#include "program_lists.h"

#include "editor/picker_catalogue.h"
#include "editor/statement_builder.h"
#include "lang/program_text.h"

#include <algorithm>

namespace editor {

namespace {

bool Contains(std::string_view line, std::string_view word) {
    return line.find(word) != std::string_view::npos;
}

// The insertion point: the item index, never in front of "PROGRAMM". Without a current line
// (only the user's deselection brings that about) new lines go in front of the last line.
int InsertionPoint(const ProgramLists& lists) {
    // With three lines, index -1 gives 2, in front of the last line, and index 0 gives 1. An empty
    // list gives 0, because min(1, n) keeps the lower bound of the clamp from passing the upper
    // one.
    const int n = static_cast<int>(lists.real.size());
    int p = lists.realIndex;
    if (p < 0 || p > n) p = n - 1;
    return std::clamp(p, std::min(1, n), n);
}

// One blank and a TAB per level: the depth of the reference line, one deeper in front of a block
// end. The three tests are case-sensitive and anywhere in the line, so "Schreibe Bis morgen"
// counts as a block end too.
std::string Indentation(const ProgramLists& lists, int p) {
    const std::string_view reference =
        p < static_cast<int>(lists.real.size()) ? std::string_view(lists.real[p]) : "";
    int depth = lang::TabDepth(reference);
    for (std::string_view end : {"Bis", "Sonst", "EndeWenn"})
        if (Contains(reference, end)) ++depth;
    return " " + std::string(static_cast<std::size_t>(depth), '\t');
}

void InsertLines(ProgramLists& lists, int p, const std::vector<std::string>& lines) {
    lists.real.insert(lists.real.begin() + p, lines.begin(), lines.end());
    // After one new line, p + 1 is the line that was pushed down; after a block it is the block's
    // second line, "Bis" or "Sonst". When a single line is appended at the end, p + 1 would lie
    // past the list, so the index stays on the new line.
    lists.realIndex = std::min(p + 1, static_cast<int>(lists.real.size()) - 1);
}

} // namespace

void RebuildDisplayCopy(ProgramLists& lists) {
    lists.display.clear();
    for (const std::string& line : lists.real)
        lists.display.push_back(lang::DisplayLine(line));
    lists.selected.assign(lists.display.size(), false);
    lists.current = -1;
}

void SelectOnly(ProgramLists& lists, int line) {
    lists.selected.assign(lists.display.size(), false);
    if (line < 0 || line >= static_cast<int>(lists.display.size())) line = -1;
    if (line >= 0) lists.selected[static_cast<std::size_t>(line)] = true;
    lists.current = line;
}

void SetProgram(ProgramLists& lists, std::vector<std::string> program, int current) {
    lists.real = std::move(program);
    lists.realIndex = current;
    RebuildDisplayCopy(lists);
    // Must follow the rebuild, which resets the current line to -1.
    SelectOnly(lists, current);
}

std::vector<std::string> StartupProgram() {
    return {"PROGRAMM", " Schreibe Hallo Welt, Analog A = A-Eingang", "ENDE."};
}

std::vector<std::string> ClearedProgram() {
    return {"PROGRAMM", "ENDE."};
}

void InsertLine(ProgramLists& lists, std::string_view text) {
    if (text.empty()) return;
    const int p = InsertionPoint(lists);
    InsertLines(lists, p, {Indentation(lists, p) + std::string(text)});
}

void InsertBlock(ProgramLists& lists, int kind, std::string_view condition) {
    if (condition.empty()) return;
    const int p = InsertionPoint(lists);
    // Taken before the insertion, while p still names the reference line; all lines of the
    // skeleton share this depth.
    const std::string i = Indentation(lists, p);
    const std::string c(condition);
    if (kind == kPageLoop)
        InsertLines(lists, p, {i + "Wiederhole", i + "Bis " + c});
    else if (kind == kPageIf)
        InsertLines(lists, p, {i + "Wenn " + c + " Dann", i + "Sonst", i + "EndeWenn"});
}

void InsertFromPage(ProgramLists& lists, int page, int conditionPage, std::string_view p1,
                    std::string_view p2) {
    lists.realIndex = lists.current;
    const auto& conditions = page == kPageLoop ? LoopConditionPages() : IfConditionPages();
    if (page == kPageLoop || page == kPageIf) {
        if (conditionPage >= 0 && conditionPage < static_cast<int>(conditions.size()))
            InsertBlock(lists, page, BuildLine(conditions[conditionPage], p1, p2));
    } else if (page >= 0 && page < kPageCount) {
        InsertLine(lists, BuildLine(StatementPages()[page], p1, p2));
    }
    RebuildDisplayCopy(lists);
    SelectOnly(lists, lists.realIndex);
}

void DeleteLines(ProgramLists& lists) {
    const int n = static_cast<int>(std::min(lists.display.size(), lists.real.size()));
    const int c = lists.current;
    if (n <= 2 || c <= 0 || c >= n - 1) return;
    lists.selected.resize(lists.display.size(), false);
    // The run is removed in one go: all of 5,000 selected lines go as fast as one.
    int end = c;
    while (end < n - 1 && lists.selected[static_cast<std::size_t>(end)])
        ++end;
    lists.display.erase(lists.display.begin() + c, lists.display.begin() + end);
    lists.selected.erase(lists.selected.begin() + c, lists.selected.begin() + end);
    lists.real.erase(lists.real.begin() + c, lists.real.begin() + end);
    lists.selected[static_cast<std::size_t>(c)] = true;
    lists.current = c;
}

} // namespace editor
