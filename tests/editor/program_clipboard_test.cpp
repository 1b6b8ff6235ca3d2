/*
 * Checks how program lines travel to and from clipboard text: copying, turning text into lines,
 * pasting and cutting. Most tests build a ProgramLists through Lists, call one editor function and
 * compare the stored lines, the selection flags and the current row. The stored lines keep their
 * tabs, while the displayed ones show blanks.
 */
#include "editor/program_clipboard.h"
#include "editor/program_file.h"

#include <gtest/gtest.h>

namespace {

using editor::ProgramLists;
using Lines = std::vector<std::string>;

ProgramLists Lists(Lines program, std::vector<int> selected, int current) {
    ProgramLists lists;
    editor::SetProgram(lists, std::move(program), current);
    // One flag per stored line; the rows given must lie within the program, as the index is not
    // checked.
    lists.selected.assign(lists.real.size(), false);
    for (int row : selected)
        lists.selected[static_cast<std::size_t>(row)] = true;
    // Stored directly as well, so a case starts from exactly this row, even -1.
    lists.current = current;
    return lists;
}

const Lines kProgram{"PROGRAMM", " Wiederhole", " \tAusgang 0 = T", " Bis Tastendruck", "ENDE."};

TEST(ProgramClipboard, CopiesTheSelectedLinesAsTheFileHoldsThem) {
    EXPECT_EQ(editor::SelectedLinesText(Lists(kProgram, {1, 2, 4}, 2)),
              " Wiederhole\n \tAusgang 0 = T\nENDE.\n");
    EXPECT_EQ(editor::SelectedLinesText(Lists(kProgram, {}, 2)), "");
}

TEST(ProgramClipboard, TextBecomesLinesAsTheLoaderTakesThem) {
    struct Case {
        const char* name;
        std::string text;
        Lines lines;
    };
    // Control characters behind the indentation turn into blanks: the leading tab stays, the later
    // tab and the byte 1 become one blank each. The PROGRAMM and ENDE. lines are dropped, and so
    // is a file header.
    const Case cases[] = {
        {"copied lines", " Wiederhole\n \tAusgang 0 = T\n", {" Wiederhole", " \tAusgang 0 = T"}},
        {"CR LF, no last line end", " Uhr Start\r\n Uhr Stop", {" Uhr Start", " Uhr Stop"}},
        {"controls after the indentation",
         " \tSchreibe a\tb\x01"
         "c",
         {" \tSchreibe a b c"}},
        {"start and end lines", "PROGRAMM\n SignalTon\nENDE.\n", {" SignalTon"}},
        {"a whole file",
         editor::ProgramFileText({"PROGRAMM", " Neues Blatt", "ENDE."}),
         {" Neues Blatt"}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor::LinesFromText(c.text), c.lines) << c.name;
}

TEST(ProgramClipboard, PastesAfterTheCurrentLineAndSelectsWhatCame) {
    struct Case {
        int current;
        Lines result;
        std::vector<bool> selected;
        int newCurrent;
    };
    const Case cases[] = {
        {0, {"PROGRAMM", " A", " B", " Uhr Start", "ENDE."}, {0, 1, 1, 0, 0}, 2},
        {1, {"PROGRAMM", " Uhr Start", " A", " B", "ENDE."}, {0, 0, 1, 1, 0}, 3},
        // Never behind the last line, nor in front of the first without a current line.
        {2, {"PROGRAMM", " Uhr Start", " A", " B", "ENDE."}, {0, 0, 1, 1, 0}, 3},
        {-1, {"PROGRAMM", " A", " B", " Uhr Start", "ENDE."}, {0, 1, 1, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        ProgramLists lists = Lists({"PROGRAMM", " Uhr Start", "ENDE."}, {}, c.current);
        editor::PasteLines(lists, {" A", " B"});
        EXPECT_EQ(lists.real, c.result) << c.current;
        EXPECT_EQ(lists.display.size(), lists.real.size());
        EXPECT_EQ(lists.selected, c.selected) << c.current;
        EXPECT_EQ(lists.current, c.newCurrent) << c.current;
    }
}

TEST(ProgramClipboard, CutKeepsTheFirstAndTheLastLine) {
    // Rows 0 and 4 are selected but stay, so the text holds rows 1 and 3 alone. Three lines
    // remain, and the current row goes from 3 to 1.
    ProgramLists lists = Lists(kProgram, {0, 1, 3, 4}, 3);
    EXPECT_EQ(editor::CutSelectedLines(lists), " Wiederhole\n Bis Tastendruck\n");
    EXPECT_EQ(lists.real, (Lines{"PROGRAMM", " \tAusgang 0 = T", "ENDE."}));
    // The blank and the tab in front show as five blanks.
    EXPECT_EQ(lists.display[1], "     Ausgang 0 = T");
    EXPECT_EQ(lists.current, 1);

    ProgramLists ends = Lists(kProgram, {0, 4}, 4);
    EXPECT_EQ(editor::CutSelectedLines(ends), "");
    EXPECT_EQ(ends.real, kProgram);
}

} // namespace
