/*
 * Checks, without any widget, how a picker's value is judged, how a page's pieces and the texts p1
 * and p2 join into one program line, and whether the page tables agree with themselves. An input
 * BuildLine refuses comes back as an empty line, so "" as a case's expected line means refusal.
 * Pages are addressed by position, so moving one in the catalogue changes what the cases test.
 */
#include "editor/picker_catalogue.h"
#include "editor/statement_builder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using editor::BuildLine;
using editor::IsValidValue;

TEST(IsValidValue, AcceptsWordsBytesAndBitPatterns) {
    // Leading blanks and a TAB pass, while the trailing blank of "5 " is refused in the next test.
    // The empty text is valid too, so page 1 still gives a line for it.
    for (const char* text :
         {"255",       "1",         "0",         "$FF",      "$ff",  "0x1F",
          "x10",       "%11111111", "&377",      " 7",       "\t+5", "OIOI",
          "oitx",      "XXXX",      "",          "Eingänge", "Zahl", "zufallswert",
          "A-Eingang", "D-Eingang", "Eingang 3", "Ausgänge", "ausg"})
        EXPECT_TRUE(IsValidValue(text)) << text;
}

TEST(IsValidValue, RejectsEverythingElse) {
    // 4294967297 and $100000001 are both 2^32 + 1, and -$FFFFFFFF wraps to 1 in 32 bits: a check
    // that let the number overflow would take all three for a valid 1.
    for (const char* text : {"256", "-1", "2,5", "1.5", "Hallo", "00", "5 ", "$", "%2", "$100",
                             "4294967297", "$100000001", "-$FFFFFFFF", "Zahl 2", "OIOI2", "Zufall"})
        EXPECT_FALSE(IsValidValue(text)) << text;
}

struct BuildCase {
    int page;
    const char* p1;
    const char* p2;
    const char* line;
};

TEST(BuildLine, StatementPagesJoinPiecesAndPickerTexts) {
    const BuildCase cases[] = {
        {0, "Zufallswert", "T", "Ausgang Zufallswert = T"},
        {1, "oitx", "", "Ausgänge = oitx"}, // written as typed
        {1, "", "", "Ausgänge = "},
        {1, "256", "", ""},
        {2, "+", "5", "Zahl + 5"},
        {2, "=", "Hallo", ""},
        {3, "2,5", "", "Warte 2.5 Sekunden"},
        {3, "abc,,", "", "Warte abc.. Sekunden"}, // taken unchecked
        {4, "", "", "Uhr Start"},
        {5, "", "", "Uhr Stop"},
        {6, "", "", "Neues Blatt"},
        {7, "", "", "SignalTon"},
        {8, "Es geht mir sehr gut!", "", "Schreibe Es geht mir sehr gut!"},
        {9, "x", "y", ""},
        {10, "x", "y", ""},
        {11, "x", "y", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildLine(editor::StatementPages()[c.page], c.p1, c.p2), c.line) << c.page;
}

// A line holds no line break, TAB or other control character, whatever was pasted into a picker,
// and the blanks around a value (a pasted line end among them) are gone: "2.5\n" waits 2.5 s.
TEST(BuildLine, ControlCharactersInPickerTextsBecomeBlanksAndOuterBlanksGo) {
    // Each control character becomes one blank and runs are not merged: "\r\n" leaves two blanks,
    // the three bytes after b leave three. Page 3 accepts a value trimmed to nothing, hence the
    // two blanks in "Warte  Sekunden".
    const BuildCase cases[] = {
        {8, "Hallo\nWelt\tX", "", "Schreibe Hallo Welt X"},
        {8, "a\r\nb\x01\x1f\x7f\u00e4", "", "Schreibe a  b   \u00e4"},
        {3, "2,5\t", "", "Warte 2.5 Sekunden"},
        {3, "2.5\n", "", "Warte 2.5 Sekunden"},
        {3, "   3\t", "", "Warte 3 Sekunden"},
        {3, "\n\t ", "", "Warte  Sekunden"},
        {2, "+", "\t5", "Zahl + 5"},
        {2, "+", "5\n", "Zahl + 5"}, // checked after trimming
        {1, "OIOI\n", "", "Ausgänge = OIOI"},
        {1, "OI\nOI", "", ""}, // a blank inside stays and fails the check
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildLine(editor::StatementPages()[c.page], c.p1, c.p2), c.line) << c.p1;
    EXPECT_EQ(BuildLine(editor::IfConditionPages()[1], "=", "1\r"), "Zahl = 1");
    EXPECT_EQ(BuildLine(editor::LoopConditionPages()[2], "<", "\t7"), "A-Eingang < 7");
}

TEST(BuildLine, ConditionPagesOfBothBlockKinds) {
    const auto& loop = editor::LoopConditionPages();
    const auto& ifs = editor::IfConditionPages();
    const BuildCase cases[] = {
        {0, "", "", "Tastendruck"},
        {1, "&", "128", "Zahl & 128"},
        {1, "=", "300", ""},
        {2, "<", "C-Eingang", "A-Eingang < C-Eingang"},
        {3, ">", "B-Eingang", "B-Eingang > B-Eingang"},
        {4, "=", "255", "Eingänge = 255"},
        {5, "3", "I", "Eingang 3 = I"},
        {6, ">", "2,5", "Zeit > 2,5 Sekunden"}, // no comma exchange in conditions
    };
    // Pages 0 to 6 must give the same line from both lists, so each case runs against the two.
    for (const auto& c : cases) {
        EXPECT_EQ(BuildLine(loop[c.page], c.p1, c.p2), c.line) << c.page;
        EXPECT_EQ(BuildLine(ifs[c.page], c.p1, c.p2), c.line) << c.page;
    }
    // ASSERT, because loop[7] is read below and a shorter list would be indexed past its end. That
    // extra page exists for loops only.
    ASSERT_EQ(loop.size(), 8u);
    EXPECT_EQ(ifs.size(), 7u);
    EXPECT_EQ(BuildLine(loop[7], "<", "10"), "Durchläufe < 10");
    EXPECT_EQ(BuildLine(loop[7], "<", "y"), "");
}

// The table is what both widgets and builders use: every piece has its picker and back, names
// are unique, and fixed pickers start on their first item (with CF1002 the nineteen boxes the
// start-up sets to entry 0).
TEST(PickerCatalogue, PagesAndPickersAreConsistent) {
    std::set<std::string> names;
    int fixed = 0;
    for (const auto* pages :
         {&editor::StatementPages(), &editor::LoopConditionPages(), &editor::IfConditionPages()}) {
        for (const auto& page : *pages) {
            // Only positive tags ask for a picker. Comparing the two sets catches a piece without
            // a picker as well as a picker no piece uses.
            std::set<int> pieceTags;
            for (const auto& piece : page.pieces)
                if (piece.tag > 0) pieceTags.insert(piece.tag);
            std::set<int> pickerTags;
            for (const auto& picker : page.pickers) {
                pickerTags.insert(picker.tag);
                EXPECT_TRUE(names.insert(std::string(picker.name)).second) << picker.name;
                EXPECT_FALSE(picker.items.empty()) << picker.name;
                if (picker.kind != editor::PickerKind::Fixed) continue;
                ++fixed;
                EXPECT_EQ(picker.start, picker.items.front()) << picker.name;
            }
            EXPECT_EQ(pieceTags, pickerTags) << page.caption;
        }
    }
    // A new picker in the three lists raises this total, and a Fixed one the next as well.
    EXPECT_EQ(names.size(), 33u);
    EXPECT_EQ(fixed, 18);
}

} // namespace
