/*
 * Checks the helpers that strip, measure, upper-case and display program lines against literal
 * strings.
 */
#include "lang/program_text.h"

#include <gtest/gtest.h>

namespace {

struct StripCase {
    const char* line;
    const char* stripped;
};

// Control characters count as indent too: of \x01\x02X only the \x02 before the X stays, and three
// blanks shrink to one.
TEST(ProgramText, StripIndentKeepsExactlyOneLeadingCharacter) {
    const StripCase cases[] = {
        {" Zahl = 5", " Zahl = 5"},
        {" \t\tAusgang 0 = O", "\tAusgang 0 = O"},
        {"Zahl = 5", "Zahl = 5"},
        {"\x01\x02X", "\x02X"},
        {"   ", " "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lang::StripIndent(c.line), c.stripped) << c.line;
}

TEST(ProgramText, TabDepthCountsEveryTab) {
    EXPECT_EQ(lang::TabDepth(" \t\tBis Zahl = 3"), 2);
    EXPECT_EQ(lang::TabDepth(" Schreibe a\tb"), 1);
    EXPECT_EQ(lang::TabDepth("ENDE."), 0);
}

// The bytes of ä pass through unchanged, so an upper-cased line holds AUSGäNGE.
TEST(ProgramText, UpperCasingTouchesAsciiLettersOnly) {
    EXPECT_EQ(lang::UpperAscii(" ausgänge = 15"), " AUSGäNGE = 15");
    EXPECT_EQ(lang::UpperAscii("Ä°z"), "Ä°Z");
}

TEST(ProgramText, DisplayCopyShowsTabsAsFourBlanks) {
    EXPECT_EQ(lang::DisplayLine(" \tZahl + 1"), "     Zahl + 1");
}

} // namespace
