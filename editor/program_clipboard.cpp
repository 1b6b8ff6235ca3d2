/*
 * Turns selected program lines into text and clipboard text back into lines. What copying or
 * cutting returns can go through LinesFromText to PasteLines. Copying leaves the ProgramLists
 * alone, while cutting and pasting replace its text and move its current line.
 */
#include "program_clipboard.h"

#include "editor/program_file.h"
#include "editor/statement_builder.h"

#include <algorithm>

namespace editor {

namespace {

std::string LoadedLine(std::string_view line) {
    const std::size_t indent = std::min(line.find_first_not_of(" \t"), line.size());
    return std::string(line.substr(0, indent)) + ControlsAsBlanks(line.substr(indent));
}

bool Selected(const ProgramLists& lists, std::size_t i) {
    return i < lists.selected.size() && lists.selected[i];
}

} // namespace

std::string SelectedLinesText(const ProgramLists& lists) {
    std::string text;
    for (std::size_t i = 0; i < lists.real.size(); ++i)
        if (Selected(lists, i)) text += lists.real[i] + '\n';
    return text;
}

std::vector<std::string> LinesFromText(std::string_view text) {
    std::vector<std::string> lines = SplitFileLines(text);
    if (text.starts_with("[Do")) {
        // The "PROGRAMM" line itself falls to the filter below; without one, the header lines stay
        // as ordinary lines.
        const auto first = std::find(lines.begin(), lines.end(), "PROGRAMM");
        if (first != lines.end()) lines.erase(lines.begin(), first);
    }
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line != "PROGRAMM" && line != "ENDE.") out.push_back(LoadedLine(line));
    return out;
}

void PasteLines(ProgramLists& lists, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    const int n = static_cast<int>(lists.real.size());
    // With 5 lines the range is 1 to 4, so current 4 still inserts at 4, before the last line; one
    // line gives 1, none gives 0.
    const int at = std::clamp(lists.current + 1, std::min(1, n), std::max(n - 1, std::min(1, n)));
    lists.real.insert(lists.real.begin() + at, lines.begin(), lines.end());
    RebuildDisplayCopy(lists);
    const int last = at + static_cast<int>(lines.size()) - 1;
    for (int i = at; i <= last; ++i)
        lists.selected[static_cast<std::size_t>(i)] = true;
    lists.current = last;
    lists.realIndex = last;
}

std::string CutSelectedLines(ProgramLists& lists) {
    const std::size_t n = lists.real.size();
    if (n > 0) lists.selected.resize(n, false);
    std::string text;
    std::vector<std::string> kept;
    int firstCut = -1;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && i + 1 < n && Selected(lists, i)) {
            text += lists.real[i] + '\n';
            if (firstCut < 0) firstCut = static_cast<int>(kept.size());
        } else {
            kept.push_back(std::move(lists.real[i]));
        }
    }
    if (firstCut < 0) {
        // The loop has moved every line out of real, so they must go back even when nothing was
        // cut.
        lists.real = std::move(kept);
        return text;
    }
    SetProgram(lists, std::move(kept), firstCut);
    return text;
}

} // namespace editor
