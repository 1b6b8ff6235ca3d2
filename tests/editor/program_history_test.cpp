/*
 * Checks undo and redo of program edits. Edited holds a program and its history; its Do method
 * remembers the current row, runs an edit on the lists and commits, so a test sees whether a step
 * was recorded. Undo and Redo then write text and current row back into the same lists. The
 * longest test collects the expected states while editing and compares them on the way back and
 * forth.
 */
#include "editor/picker_catalogue.h"
#include "editor/program_clipboard.h"
#include "editor/program_history.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using editor::ProgramHistory;
using editor::ProgramLists;
using Lines = std::vector<std::string>;

// Replaces the selection and moves the current row without touching the text, so this alone makes
// no step.
void Select(ProgramLists& lists, std::vector<int> rows, int current) {
    lists.selected.assign(lists.real.size(), false);
    for (int row : rows)
        lists.selected[static_cast<std::size_t>(row)] = true;
    lists.current = current;
}

struct Edited {
    ProgramLists lists;
    ProgramHistory history;

    // Reset comes after the program is set: the startup text becomes the state that undo cannot go
    // behind, and it counts as saved.
    Edited() {
        editor::SetProgram(lists, editor::StartupProgram(), 1);
        history.Reset(lists.real);
    }
    // As the page does: the current line before the edit, the edit, the step.
    bool Do(const std::function<void(ProgramLists&)>& edit) {
        const int before = lists.current;
        edit(lists);
        return history.Commit(lists, before);
    }
};

struct Operation {
    const char* name;
    std::function<void(ProgramLists&)> edit;
};

// Every kind of change is one step: undoing walks back through each state with the current line
// the edit started from, redoing walks forward again with the line each edit left current.
TEST(ProgramHistory, UndoesAndRedoesEveryKindOfChange) {
    // These run one after another on the same lists, so their order matters: the two lines pasted
    // just before make row 2 of the cut an inner line, which a cut can remove.
    const Operation operations[] = {
        {"insert", [](ProgramLists& l) { editor::InsertFromPage(l, 3, -1, "2,5", ""); }},
        {"insert block",
         [](ProgramLists& l) { editor::InsertFromPage(l, editor::kPageIf, 0, "", ""); }},
        {"delete",
         [](ProgramLists& l) {
             Select(l, {1, 2}, 1);
             editor::DeleteLines(l);
         }},
        {"paste",
         [](ProgramLists& l) {
             editor::PasteLines(l, {" Uhr Start", " \tSignalTon"});
         }},
        {"cut",
         [](ProgramLists& l) {
             Select(l, {0, 2}, 2);
             editor::CutSelectedLines(l);
         }},
        {"open",
         [](ProgramLists& l) {
             editor::SetProgram(l, {"PROGRAMM", " Neues Blatt"}, 0);
         }},
        {"clear", [](ProgramLists& l) { editor::SetProgram(l, editor::ClearedProgram(), 1); }},
    };
    Edited e;
    struct State {
        Lines text;
        int currentBefore, currentAfter;
    };
    std::vector<State> states;
    for (const Operation& op : operations) {
        const Lines before = e.lists.real;
        const int currentBefore = e.lists.current;
        ASSERT_TRUE(e.Do(op.edit)) << op.name;
        ASSERT_NE(e.lists.real, before) << op.name;
        states.push_back({before, currentBefore, e.lists.current});
    }
    const Lines last = e.lists.real;
    const int lastCurrent = e.lists.current;

    for (auto s = states.rbegin(); s != states.rend(); ++s) {
        ASSERT_TRUE(e.history.Undo(e.lists));
        EXPECT_EQ(e.lists.real, s->text);
        EXPECT_EQ(e.lists.current, s->currentBefore);
        EXPECT_EQ(e.lists.display.size(), e.lists.real.size());
    }
    EXPECT_EQ(e.lists.real, editor::StartupProgram());
    EXPECT_FALSE(e.history.Undo(e.lists));

    // The text after edit i - 1 is the text before edit i, so redo results are compared from index
    // 1 on. Seven edits give six rounds here; the seventh redo has no following state and is
    // compared with last.
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(e.history.Redo(e.lists));
        EXPECT_EQ(e.lists.real, states[i].text);
        EXPECT_EQ(e.lists.current, states[i - 1].currentAfter);
    }
    ASSERT_TRUE(e.history.Redo(e.lists));
    EXPECT_EQ(e.lists.real, last);
    EXPECT_EQ(e.lists.current, lastCurrent);
    EXPECT_FALSE(e.history.Redo(e.lists));
}

TEST(ProgramHistory, AnEditThatChangesNothingIsNoStepAndANewEditDropsRedo) {
    Edited e;
    EXPECT_FALSE(e.Do([](ProgramLists& l) { editor::InsertFromPage(l, 1, -1, "Hallo", ""); }));
    EXPECT_FALSE(e.Do([](ProgramLists& l) {
        // Row 2 gets selected inside the edit, yet Commit returns false: a changed selection over
        // the same text is no step.
        Select(l, {2}, 2);
        editor::DeleteLines(l); // the last line stays
    }));
    EXPECT_FALSE(e.history.CanUndo());

    ASSERT_TRUE(e.Do([](ProgramLists& l) { editor::InsertFromPage(l, 4, -1, "", ""); }));
    ASSERT_TRUE(e.history.Undo(e.lists));
    EXPECT_TRUE(e.history.CanRedo());
    ASSERT_TRUE(e.Do([](ProgramLists& l) { editor::InsertFromPage(l, 5, -1, "", ""); }));
    EXPECT_FALSE(e.history.CanRedo());
    EXPECT_FALSE(e.history.Redo(e.lists));
}

// Select all and Entf: one step takes the 5,000 lines back.
TEST(ProgramHistory, DeletingThousandsOfLinesIsOneStep) {
    Edited e;
    Lines big{"PROGRAMM"};
    for (int i = 0; i < 5000; ++i)
        big.push_back(" Zahl + " + std::to_string(i % 200));
    big.push_back("ENDE.");
    ASSERT_TRUE(e.Do([&](ProgramLists& l) { editor::SetProgram(l, big, 0); }));
    std::vector<int> all(e.lists.real.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    // Done outside Do, so that the delete starts with row 1 current; that is the row the undo
    // below has to bring back.
    Select(e.lists, all, 1);
    ASSERT_TRUE(e.Do([](ProgramLists& l) { editor::DeleteLines(l); }));
    EXPECT_EQ(e.lists.real, (Lines{"PROGRAMM", "ENDE."}));
    ASSERT_TRUE(e.history.Undo(e.lists));
    EXPECT_EQ(e.lists.real, big);
    EXPECT_EQ(e.lists.current, 1);
    // The second undo already takes back the loading of the big program, which shows that the
    // delete was a single step.
    ASSERT_TRUE(e.history.Undo(e.lists));
    EXPECT_EQ(e.lists.real, editor::StartupProgram());
}

TEST(ProgramHistory, KeepsItsDepthOfStepsAndDropsTheOldest) {
    Edited e;
    const std::size_t edits = ProgramHistory::kDepth + 5;
    ASSERT_GE(ProgramHistory::kDepth, 100u);
    for (std::size_t i = 0; i < edits; ++i)
        ASSERT_TRUE(e.Do([](ProgramLists& l) { editor::InsertFromPage(l, 7, -1, "", ""); }));
    std::size_t undone = 0;
    while (e.history.Undo(e.lists))
        ++undone;
    EXPECT_EQ(undone, ProgramHistory::kDepth);
    // Five inserts stay out of reach: at a depth of 100, 105 edits less 100 undone leave five
    // added lines.
    EXPECT_EQ(e.lists.real.size(), editor::StartupProgram().size() + edits - undone);
}

// Modified follows the saved state: an edit sets it, a save clears it, and undoing or redoing
// back to the saved text clears it again.
TEST(ProgramHistory, ModifiedComparesWithTheSavedState) {
    Edited e;
    EXPECT_FALSE(e.history.Modified());
    e.Do([](ProgramLists& l) { editor::InsertFromPage(l, 4, -1, "", ""); });
    EXPECT_TRUE(e.history.Modified());
    // Saved between two edits, so the saved state has a neighbour on each side: the first undo
    // reaches it, the second leaves it, and the redo comes back to it.
    e.history.MarkSaved();
    EXPECT_FALSE(e.history.Modified());
    e.Do([](ProgramLists& l) { editor::InsertFromPage(l, 5, -1, "", ""); });
    EXPECT_TRUE(e.history.Modified());
    e.history.Undo(e.lists);
    EXPECT_FALSE(e.history.Modified());
    e.history.Undo(e.lists);
    EXPECT_TRUE(e.history.Modified());
    e.history.Redo(e.lists);
    EXPECT_FALSE(e.history.Modified());
}

} // namespace
