/*
 * Checks the edits of the program as plain data: inserting a statement or block from a page,
 * inserting a block directly and deleting lines. ProgramLists holds the program twice, with TABs
 * for nesting in real and blanks in display, next to a selection flag for each line and the
 * current index. The tests build the lists through Lists, make the edits and compare the lines and
 * the index left behind. ExpectInStep runs after edits because the copies are joined by index
 * alone.
 */
#include "editor/picker_catalogue.h"
#include "editor/program_lists.h"

#include <gtest/gtest.h>

namespace {

using editor::ProgramLists;
using Lines = std::vector<std::string>;

ProgramLists Lists(Lines program, int current) {
    ProgramLists lists;
    editor::SetProgram(lists, std::move(program), current);
    return lists;
}

// Both lists index for index, the display copy showing TABs as four blanks.
void ExpectInStep(const ProgramLists& lists) {
    // The sizes have to agree first: the loop below uses one index for both lists.
    ASSERT_EQ(lists.display.size(), lists.real.size());
    ASSERT_EQ(lists.selected.size(), lists.real.size());
    for (std::size_t i = 0; i < lists.real.size(); ++i) {
        std::string shown;
        for (char c : lists.real[i])
            shown += c == '\t' ? std::string("    ") : std::string(1, c);
        EXPECT_EQ(lists.display[i], shown);
    }
}

// The program lines whose display lines are selected.
Lines SelectedLines(const ProgramLists& lists) {
    Lines out;
    for (std::size_t i = 0; i < lists.selected.size(); ++i)
        if (lists.selected[i]) out.push_back(lists.real[i]);
    return out;
}

TEST(InsertFromPage, BuildsTheExampleStepByStep) {
    ProgramLists lists = Lists(editor::StartupProgram(), 1);
    struct Step {
        int page, conditionPage;
        const char* p1;
        const char* p2;
    };
    const Step steps[] = {{editor::kPageLoop, 0, "", ""}, {0, -1, "0", "T"}, {3, -1, "2,5", ""}};
    for (const auto& s : steps) {
        editor::InsertFromPage(lists, s.page, s.conditionPage, s.p1, s.p2);
        ExpectInStep(lists);
        ASSERT_GE(lists.current, 0);
        EXPECT_EQ(lists.real[static_cast<std::size_t>(lists.current)], " Bis Tastendruck");
        EXPECT_EQ(SelectedLines(lists), Lines{" Bis Tastendruck"});
    }
    EXPECT_EQ(lists.real,
              (Lines{"PROGRAMM", " Wiederhole", " \tAusgang 0 = T", " \tWarte 2.5 Sekunden",
                     " Bis Tastendruck", " Schreibe Hallo Welt, Analog A = A-Eingang", "ENDE."}));
    // One blank of its own and four for the TAB.
    EXPECT_EQ(lists.display[2], "     Ausgang 0 = T");
    EXPECT_EQ(lists.display[3], "     Warte 2.5 Sekunden");
}

struct InsertCase {
    const char* name;
    Lines program;
    int current;
    int page, conditionPage;
    const char* p1;
    Lines expected;
    int expectedCurrent;
};

TEST(InsertFromPage, PlacesLinesByTheReferenceLine) {
    const Lines ifAtTop = {"PROGRAMM", " Wenn Tastendruck Dann", " Sonst", " EndeWenn", "ENDE."};
    const InsertCase cases[] = {
        {"in front of PROGRAMM goes after it",
         editor::ClearedProgram(),
         0,
         8,
         -1,
         "A",
         {"PROGRAMM", " Schreibe A", "ENDE."},
         2},
        {"in front of ENDE. at depth 0",
         {"PROGRAMM", " \tZahl + 1", "ENDE."},
         2,
         8,
         -1,
         "A",
         {"PROGRAMM", " \tZahl + 1", " Schreibe A", "ENDE."},
         3},
        {"in front of an ordinary line at its depth",
         {"PROGRAMM", " \t\tZahl + 1", "ENDE."},
         1,
         8,
         -1,
         "A",
         {"PROGRAMM", " \t\tSchreibe A", " \t\tZahl + 1", "ENDE."},
         2},
        {"in front of Sonst: new if one deeper, current its Sonst",
         ifAtTop,
         2,
         editor::kPageIf,
         0,
         "",
         {"PROGRAMM", " Wenn Tastendruck Dann", " \tWenn Tastendruck Dann", " \tSonst",
          " \tEndeWenn", " Sonst", " EndeWenn", "ENDE."},
         3},
        {"in front of EndeWenn into the Sonst branch",
         ifAtTop,
         3,
         8,
         -1,
         "A",
         {"PROGRAMM", " Wenn Tastendruck Dann", " Sonst", " \tSchreibe A", " EndeWenn", "ENDE."},
         4},
        {"Schreibe Bis morgen counts as a block end",
         {"PROGRAMM", " Schreibe Bis morgen", "ENDE."},
         1,
         8,
         -1,
         "A",
         {"PROGRAMM", " \tSchreibe A", " Schreibe Bis morgen", "ENDE."},
         2},
        {"block words are case-sensitive",
         {"PROGRAMM", " Schreibe bis sonst", "ENDE."},
         1,
         8,
         -1,
         "A",
         {"PROGRAMM", " Schreibe A", " Schreibe bis sonst", "ENDE."},
         2},
        {"rejected value inserts nothing", editor::ClearedProgram(), 1, 1, -1, "2,5",
         editor::ClearedProgram(), 1},
        {"RUN page inserts nothing", editor::ClearedProgram(), 1, editor::kPageRun, -1, "x",
         editor::ClearedProgram(), 1},
        {"no current line: in front of the last line",
         editor::ClearedProgram(),
         -1,
         6,
         -1,
         "",
         {"PROGRAMM", " Neues Blatt", "ENDE."},
         2},
        {"a lone PROGRAMM line gets the statement appended",
         {"PROGRAMM"},
         0,
         6,
         -1,
         "",
         {"PROGRAMM", " Neues Blatt"},
         1},
    };
    for (const auto& c : cases) {
        ProgramLists lists = Lists(c.program, c.current);
        editor::InsertFromPage(lists, c.page, c.conditionPage, c.p1, "");
        EXPECT_EQ(lists.real, c.expected) << c.name;
        EXPECT_EQ(lists.current, c.expectedCurrent) << c.name;
        ExpectInStep(lists);
    }
}

TEST(InsertBlock, LoopSkeletonLeavesTheBisLineCurrent) {
    ProgramLists lists = Lists(editor::ClearedProgram(), 1);
    // InsertBlock takes its place from realIndex, and moves it from the Wiederhole line at 1 to
    // the Bis line at 2.
    lists.realIndex = 1;
    editor::InsertBlock(lists, editor::kPageLoop, "Durchläufe = 3");
    EXPECT_EQ(lists.real, (Lines{"PROGRAMM", " Wiederhole", " Bis Durchläufe = 3", "ENDE."}));
    EXPECT_EQ(lists.realIndex, 2);
    // An empty condition inserts nothing, so the four lines stay.
    editor::InsertBlock(lists, editor::kPageLoop, "");
    EXPECT_EQ(lists.real.size(), 4u);
}

struct DeleteCase {
    const char* name;
    Lines program;
    std::vector<int> selected;
    int current;
    Lines expected;
    int expectedCurrent;
    // Lines selected afterwards, by their text, since indexes shift when lines go.
    Lines expectedSelected;
};

TEST(DeleteLines, RemovesTheSelectedRunFromTheCurrentLine) {
    const Lines five = {"PROGRAMM", " A", " \tB", " C", "ENDE."};
    const DeleteCase cases[] = {
        {"run from current to last keeps the last",
         five,
         {2, 3, 4},
         2,
         {"PROGRAMM", " A", "ENDE."},
         2,
         {"ENDE."}},
        {"run stops at an unselected line; others stay",
         five,
         {1, 3, 4},
         1,
         {"PROGRAMM", " \tB", " C", "ENDE."},
         1,
         {" \tB", " C", "ENDE."}},
        {"current line not selected deletes nothing", five, {3}, 2, five, 2, {" \tB", " C"}},
        {"first line is never deleted", five, {0, 1}, 0, five, 0, {"PROGRAMM", " A"}},
        {"last line is never deleted", five, {4}, 4, five, 4, {"ENDE."}},
        {"two lines stay",
         editor::ClearedProgram(),
         {1},
         1,
         editor::ClearedProgram(),
         1,
         {"ENDE."}},
        {"no current line deletes nothing", five, {2}, -1, five, -1, {" \tB"}},
        {"a block line goes alone",
         {"PROGRAMM", " Wiederhole", " Bis Tastendruck", "ENDE."},
         {1},
         1,
         {"PROGRAMM", " Bis Tastendruck", "ENDE."},
         1,
         {" Bis Tastendruck"}},
    };
    for (const auto& c : cases) {
        // Built without a current line, so no line is selected before the case sets its own.
        ProgramLists lists = Lists(c.program, -1);
        for (int i : c.selected)
            lists.selected[static_cast<std::size_t>(i)] = true;
        lists.current = c.current;
        editor::DeleteLines(lists);
        ExpectInStep(lists);
        EXPECT_EQ(lists.real, c.expected) << c.name;
        EXPECT_EQ(lists.current, c.expectedCurrent) << c.name;
        EXPECT_EQ(SelectedLines(lists), c.expectedSelected) << c.name;
    }
}

} // namespace
