/*
 * Runs small programs through the interpreter and checks how loops (Wiederhole, Bis) and branches
 * (Wenn, Sonst, EndeWenn) move the program counter. Program supplies the first and last line; Run
 * or single Step calls then execute the lines against the fixture's host, which collects output,
 * line selections and status. Afterwards the tests read the shared lang::Interpreter() state, such
 * as Zahl, LoopTop and IfCount. Zahl starts each Run at 0, whereas tests that run several programs
 * clear the host's lists themselves.
 */
#include "interpreter_fixture.h"

#include "lang/interpreter_state.h"

namespace {

using Blocks = test::InterpreterFixture;

// The pass count is compared after the body has run: "> 10" needs an eleventh pass because 10 > 10
// is false, while "= 10" stops after ten. A LoopTop of -1 means that no loop is open.
TEST_F(Blocks, PassCountsWithEqualAndGreater) {
    Run(Program({" Wiederhole", " \tZahl + 1", " Bis Durchläufe > 10"}));
    EXPECT_EQ(lang::Interpreter().Zahl, 11);
    Run(Program({" Wiederhole", " \tZahl + 1", " Bis Durchläufe = 10"}));
    EXPECT_EQ(lang::Interpreter().Zahl, 10);
    EXPECT_EQ(lang::Interpreter().LoopTop, -1);
}

TEST_F(Blocks, APassCostsOneStepPerBodyLineAndOneForBis) {
    // PROGRAMM, Wiederhole, 3 x (body + Bis), ENDE.
    EXPECT_EQ(Run(Program({" Wiederhole", " \tZahl + 1", " Bis Durchläufe = 3"})), 9);
}

// The inner loop counts afresh in each outer pass, which gives 2 x 3 = 6. A second loop in a row
// must start at 1 again and not go on from the 3 of the first.
TEST_F(Blocks, NestedLoopsAndTheSlotsOfTwoLoopsInARow) {
    Run(Program({" Wiederhole", " \tWiederhole", " \t\tZahl + 1", " \tBis Durchläufe = 3",
                 " Bis Durchläufe = 2"}));
    EXPECT_EQ(lang::Interpreter().Zahl, 6);
    Run(Program({" Wiederhole", " \tZahl + 1", " Bis Durchläufe = 3", " Wiederhole",
                 " \tSchreibe Durchläufe", " Bis Durchläufe = 2"}));
    EXPECT_EQ(host.output, (std::vector<std::string>{"1 ", "2 "}));
}

TEST_F(Blocks, WriteOfPassCountsReadsTheSlotOfTheLinesDepth) {
    // One level deep after the loop has ended: the slot the loop left behind. At depth 0
    // inside a loop: no slot.
    Run(Program({" Wiederhole", " \tZahl + 1", " Bis Durchläufe = 3", " \tSchreibe Durchläufe",
                 " Wiederhole", " Schreibe Durchläufe", " Bis Durchläufe = 2"}));
    // One 3 from the ended loop, then a 0 for each of the two passes of the second loop.
    EXPECT_EQ(host.output, (std::vector<std::string>{"3 ", "0 ", "0 "}));
}

TEST_F(Blocks, ABisOnAnInputLoopsUntilTheInputIsOn) {
    host.program = Program({" Wiederhole", " \tZahl + 1", " Bis Eingang 3 = I"});
    // Twenty steps are PROGRAMM, Wiederhole and nine passes of two lines, so the body line is
    // next. Pins 8 sets bit 3, which the following Bis sees; the last step runs ENDE and returns
    // false.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(Step());
    inputPort->SetPins(8);
    EXPECT_TRUE(Step());
    EXPECT_TRUE(Step());
    EXPECT_FALSE(Step());
}

TEST_F(Blocks, ABisOnTheKeyLoopsUntilCtrlIsHeldWhenTheBisRuns) {
    host.program = Program({" Wiederhole", " \tZahl + 1", " Bis Tastendruck"});
    Step();
    Step();
    Step();
    Step();
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 2);
    host.ctrl = true; // held while the body line runs, released before the Bis
    Step();
    host.ctrl = false;
    Step();
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 2);
    Step();
    host.ctrl = true;
    Step();
    EXPECT_EQ(lang::Interpreter().ProgramCounter, 4);
}

TEST_F(Blocks, ABisLineWithoutItsLeadingBlankNeverEndsTheLoop) {
    // -1 means the run was still going after 500 steps; a loop ended at Zahl = 3 would have
    // returned 9.
    EXPECT_EQ(Run(Program({" Wiederhole", " \tZahl + 1", "Bis Zahl = 3"}), 500), -1);
}

TEST_F(Blocks, ABisWithoutOpenLoopGoesOn) {
    // Zahl is 0, so the condition is false, yet there is no loop to jump back to.
    Run(Program({" Bis Zahl = 1", " Schreibe weiter"}));
    EXPECT_EQ(host.output, std::vector<std::string>{"WEITER "});
    EXPECT_EQ(lang::Interpreter().LoopTop, -1);
}

// Three levels; Zahl chooses the branches: the outer block holds when Zahl < 10, the middle
// when Zahl < 5, the inner (at depth 2) when Zahl < 2.
std::vector<std::string> NestedIfProgram(int zahl) {
    // The tabs after the leading blank give a line its depth, which pairs each Sonst and EndeWenn
    // with its Wenn.
    return {"PROGRAMM",
            " Zahl = " + std::to_string(zahl),
            " Wenn Zahl < 10 Dann",
            " \tWenn Zahl < 5 Dann",
            " \t\tWenn Zahl < 2 Dann",
            " \t\t\tSchreibe innen ja",
            " \t\tSonst",
            " \t\t\tSchreibe innen nein",
            " \t\tEndeWenn",
            " \tSonst",
            " \t\tSchreibe mitte nein",
            " \tEndeWenn",
            " \tSchreibe aussen ja",
            " Sonst",
            " \tSchreibe aussen nein",
            " EndeWenn",
            " Schreibe fertig",
            "ENDE."};
}

struct NestedCase {
    int zahl;
    std::vector<std::string> output;
};

TEST_F(Blocks, NestedIfBlocksAreMatchedByDepth) {
    const NestedCase cases[] = {
        {1, {"INNEN JA ", "AUSSEN JA ", "FERTIG "}},
        {3, {"INNEN NEIN ", "AUSSEN JA ", "FERTIG "}},
        {7, {"MITTE NEIN ", "AUSSEN JA ", "FERTIG "}},
        {12, {"AUSSEN NEIN ", "FERTIG "}},
    };
    for (const auto& c : cases) {
        host.output.clear();
        Run(NestedIfProgram(c.zahl));
        EXPECT_EQ(host.output, c.output) << c.zahl;
        // Blocks that were taken and blocks that were skipped must both leave nothing open.
        EXPECT_EQ(lang::Interpreter().IfCount, 0) << c.zahl;
    }
}

TEST_F(Blocks, AFalseWennJumpsToItsEndeWennOrItsSonstWhichRunsNext) {
    Run(Program({" Wenn Zahl = 1 Dann", " \tZahl + 5", " EndeWenn", " Zahl + 1"}));
    EXPECT_EQ(host.selections, (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(lang::Interpreter().Zahl, 1);
    host.selections.clear();
    Run(Program({" Wenn Zahl = 1 Dann", " \tZahl + 5", " Sonst", " \tZahl + 2", " EndeWenn"}));
    EXPECT_EQ(host.selections, (std::vector<int>{0, 1, 3, 4, 5, 6}));
    EXPECT_EQ(lang::Interpreter().Zahl, 2);
    host.selections.clear();
    Run(Program({" Wenn Zahl = 0 Dann", " \tZahl + 5", " Sonst", " \tZahl + 2", " EndeWenn"}));
    EXPECT_EQ(host.selections, (std::vector<int>{0, 1, 2, 3, 5, 6}));
    EXPECT_EQ(lang::Interpreter().Zahl, 5);
}

TEST_F(Blocks, AWennWithoutItsLeadingBlankReadsTheSameCondition) {
    Run(Program(
        {"Wenn Zahl = 0 Dann", " \tSchreibe ja", " Sonst", " \tSchreibe nein", " EndeWenn"}));
    EXPECT_EQ(host.output, std::vector<std::string>{"JA "});
}

TEST_F(Blocks, AConditionIsReadFromUpTo255CharactersOfItsLine) {
    const std::string far(60, ' ');
    Run(Program({" Wiederhole", " \tZahl + 1", " Bis" + far + "Zahl = 3"}));
    EXPECT_EQ(lang::Interpreter().Zahl, 3);
    const std::string beyond(300, ' ');
    // Zahl = 0 is true at the start. With 300 blanks the condition lies beyond the part that is
    // read, so it counts as false and the Sonst branch runs.
    for (const std::string& gap : {far, beyond}) {
        host.output.clear();
        Run(Program({" Wenn" + gap + "Zahl = 0 Dann", " \tSchreibe ja", " Sonst",
                     " \tSchreibe nein", " EndeWenn"}));
        EXPECT_EQ(host.output, std::vector<std::string>{gap == far ? "JA " : "NEIN "});
    }
}

TEST_F(Blocks, AMissingBlockEndEndsTheProgram) {
    EXPECT_EQ(Run(Program({" Wenn Zahl = 1 Dann", " \tZahl + 5"})), 2);
    // PROGRAMM, Wenn, body and Sonst make four steps. The Sonst finds no EndeWenn to skip to, so
    // its own branch never runs and Zahl stays 5.
    EXPECT_EQ(Run({"PROGRAMM", " Wenn Zahl = 0 Dann", " \tZahl + 5", " Sonst", " \tZahl + 6"}), 4);
    EXPECT_EQ(lang::Interpreter().Zahl, 5);
}

TEST_F(Blocks, AWennOnTheLastLineEndsTheProgram) {
    EXPECT_EQ(Run({"PROGRAMM", " Wenn Zahl = 1 Dann"}), 2);
    EXPECT_EQ(Run({"PROGRAMM", " Wenn Zahl = 0 Dann"}), 2);
}

TEST_F(Blocks, SonstAndEndeWennWithoutOpenBlockGoOn) {
    // The surplus ends must not take IfCount below 0.
    Run(Program({" Sonst", " EndeWenn", " EndeWenn", " Schreibe weiter"}));
    EXPECT_EQ(host.output, std::vector<std::string>{"WEITER "});
    EXPECT_EQ(lang::Interpreter().IfCount, 0);
}

TEST_F(Blocks, KeywordsInsideAWriteRunTheirBlockLogicToo) {
    // "Sonst" in the Dann branch skips to the EndeWenn.
    Run(Program({" Wenn Zahl = 0 Dann", " \tSchreibe sonst nichts", " \tZahl + 1", " EndeWenn"}));
    EXPECT_EQ(host.output, std::vector<std::string>{"SONST NICHTS "});
    EXPECT_EQ(lang::Interpreter().Zahl, 0);
    // One level deep in the Sonst branch it is no block divider either: it skips to the EndeWenn.
    host.output.clear();
    Run(Program({" Wenn Zahl = 1 Dann", " \tZahl + 1", " Sonst", " \tSchreibe sonst eins",
                 " \tSchreibe zwei", " EndeWenn", " Schreibe fertig"}));
    EXPECT_EQ(host.output, (std::vector<std::string>{"SONST EINS ", "FERTIG "}));
}

TEST_F(Blocks, FullStacksEndTheRunInsteadOfWritingPastThem) {
    std::vector<std::string> loops(lang::kStackCapacity + 1, " Wiederhole");
    // PROGRAMM, one step for each loop that fits, and the step whose push is refused. LoopTop is
    // the index of the top entry, hence capacity - 1, whereas IfCount below is a number of
    // entries.
    EXPECT_EQ(Run(Program(loops)), 1 + lang::kStackCapacity + 1);
    EXPECT_EQ(lang::Interpreter().LoopTop, lang::kStackCapacity - 1);
    EXPECT_FALSE(lang::Interpreter().AbortMessage.empty());
    EXPECT_EQ(host.status, lang::Interpreter().AbortMessage);

    // A Wenn without its EndeWenn inside a loop pushes once per pass.
    lang::Interpreter().AbortMessage.clear();
    const int steps = Run(Program({" Wiederhole", " \tWenn Zahl = 0 Dann", " Bis Zahl = 1"}), 5000);
    // PROGRAMM and Wiederhole, then Wenn and Bis for each pass that still fits, and the Wenn that
    // is refused.
    EXPECT_EQ(steps, 2 + 2 * lang::kStackCapacity + 1);
    EXPECT_EQ(lang::Interpreter().IfCount, lang::kStackCapacity);
    EXPECT_EQ(host.status, lang::Interpreter().AbortMessage);
}

} // namespace
