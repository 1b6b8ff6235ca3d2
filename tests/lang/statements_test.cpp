#include "interpreter_fixture.h"

#include "device/facade.h"
#include "lang/interpreter_state.h"

#include <algorithm>
#include <bit>

namespace {

using Statements = test::InterpreterFixture;

struct ZahlCase {
    std::vector<std::string> lines;
    int zahl;
};

// Zahl wraps modulo 256: 255 + 5 = 260 becomes 4, and 0 - 5 becomes 251. Division drops the
// remainder, and dividing by 0 leaves Zahl as it was. An empty operand stands for Zahl itself, 9 +
// 9 = 18, while one without a value acts as -1, hence 255. OIOI is read as binary 0101, which is
// 5.
TEST_F(Statements, ArithmeticOnZahl) {
    const ZahlCase cases[] = {
        {{" Zahl = 255", " Zahl + 5"}, 4},
        {{" Zahl - 5"}, 251},
        {{" Zahl = 255", " Zahl / 2"}, 127},
        {{" Zahl = 7", " Zahl / 0"}, 7},
        {{" Zahl = -5"}, 251},
        {{" Zahl = 3", " Zahl - -5"}, 8},
        {{" Zahl = C-Eingang"}, 255},
        {{" zAhL = 12"}, 12},
        {{" Zahl = 9", " Zahl + "}, 18},
        {{" Zahl = 6", " Zahl = OIOI"}, 5},
        {{" Zahl = 9", " Ausgänge = Zahl"}, 9},
        {{" \t\tZahl = 33"}, 33},
        // Without the leading blank the operator position holds a blank.
        {{"Zahl = 255"}, 0},
        // Keywords are found anywhere: the operand is "1 SCHREIBE ", which has no value.
        {{" Zahl + 1 Schreibe Zahl"}, 255},
    };
    for (const auto& c : cases) {
        Run(Program(c.lines));
        EXPECT_EQ(lang::Interpreter().Zahl, c.zahl) << c.lines.back();
    }
}

TEST_F(Statements, TheArithmeticRunsBeforeTheWrite) {
    Run(Program({" Zahl + 1 Schreibe Zahl"}));
    EXPECT_EQ(host.output, std::vector<std::string>{"+ 1 SCHREIBE 255 "});
}

struct OutputCase {
    std::vector<std::string> lines;
    int outputs;
};

// T toggles: output 2 goes from 0 to 4 and back to 0. For a single output the lowest bit of Zahl
// decides, so 3 switches output 1 on and 2 switches it off, 255 - 2 = 253. An empty or valueless
// operand leaves all outputs as they are. Without the leading blank the operand of Ausgänge starts
// one character late, and 15 is read as 5.
TEST_F(Statements, OutputBitsAndAllOutputs) {
    const OutputCase cases[] = {
        {{" Ausgänge = 15"}, 15},
        {{" Ausgänge = 15", " Ausgänge = OIOI"}, 5},
        {{" Ausgänge = 240", " Ausgänge = "}, 240},
        {{" Zahl = 9", " Ausgänge = Zahl"}, 9},
        {{" Ausgänge = 3", " Ausgänge = C-Eingang"}, 3},
        {{" Ausgänge = -1"}, 0},
        {{" AUSGÄNGE = 15"}, 0},
        {{"Ausgänge = 15"}, 5},
        {{" \tAusgänge = 15"}, 15},
        {{" Ausgang 0 = I"}, 1},
        {{" Ausgang 7 = 1"}, 128},
        {{" Ausgänge = 255", " Ausgang 3 = O"}, 247},
        {{" Ausgänge = 255", " Ausgang 3 = 0"}, 247},
        {{" Ausgang 2 = T"}, 4},
        {{" Ausgang 2 = T", " Ausgang 2 = T"}, 0},
        {{" Zahl = 3", " Ausgang 1 = Zahl"}, 2},
        {{" Zahl = 2", " Ausgänge = 255", " Ausgang 1 = Zahl"}, 253},
        {{" Ausgang 5 = X"}, 0},
        {{" Ausgang 5 I"}, 0},
        {{" ausgang 6 = i"}, 64},
    };
    for (const auto& c : cases) {
        // The facade remembers the outputs between runs; without this reset a toggle or an ignored
        // line would build on the case before.
        device::ResetFacade();
        Run(Program(c.lines));
        EXPECT_EQ(device::LastOutputs(), c.outputs) << c.lines.back();
    }
    // 64 is bit 6 from the last case, which shows that the value reached the chip and not just the
    // facade's record.
    EXPECT_EQ(outputPort->Written().back(), 64);
}

// Which output goes off is random, so the test counts the bits: 255 has eight, and one of them is
// cleared.
TEST_F(Statements, OutputBitWithoutLeadingBlankSwitchesARandomOutput) {
    Run(Program({" Ausgänge = 255", "Ausgang 0 = O"}));
    EXPECT_EQ(std::popcount(device::LastOutputs()), 7);
}

// Both A and P send Zahl to the analog output instead of switching a digital one, here with output
// number 0 and with a random number.
TEST_F(Statements, AnalogOutputFromZahl) {
    Run(Program({" Zahl = 77", " Ausgang 0 = A"}));
    EXPECT_EQ(device::LastAnalogOut(), 77);
    Run(Program({" Zahl = 78", " Ausgang Zufallswert = P"}));
    EXPECT_EQ(device::LastAnalogOut(), 78);
    EXPECT_EQ(device::LastOutputs(), 0);
}

struct WaitCase {
    const char* line;
    std::int32_t milliseconds;
};

// The comma works as a decimal point. Seconds are rounded to whole milliseconds, with 0.5 ms going
// to 0, and 1e12 seconds is held at the largest 32-bit value. A line without a readable number or
// without Sekunden gives 0.
TEST_F(Statements, WaitLengths) {
    const WaitCase cases[] = {
        {" Warte 2,5 Sekunden", 2500},
        {" Warte 2.5 Sekunden", 2500},
        // 1.005 * 1000 is 1004.9999999999999 in binary.
        {" Warte 1,005 Sekunden", 1005},
        {" \tWarte 0,25 Sekunden", 250},
        {" Warte 0.0005 Sekunden", 0},
        {" Warte x Sekunden", 0},
        {" Warte 5", 0},
        {" Warte -1 Sekunden", -1000},
        {" Warte 1e12 Sekunden", 2147483647},
        {" Schreibe Warte 5 Sekunden", 5000},
        {"Warte 3 Sekunden", 3000},
    };
    for (const auto& c : cases) {
        // Ends the wait of the previous case, which would otherwise use up the single step below.
        lang::ResetInterpreter();
        host.program = Program({c.line});
        // Skips PROGRAMM, so the one step executes the Warte line itself.
        lang::Interpreter().ProgramCounter = 1;
        Step();
        EXPECT_EQ(lang::Interpreter().WaitMilliseconds, c.milliseconds) << c.line;
    }
}

TEST_F(Statements, AWaitEndsAtTheFirstTickAfterItAndTheNextLineRunsOneTickLater) {
    host.program = Program({" Warte 2,5 Sekunden", " Zahl = 1"});
    int steps = 0;
    while (lang::Interpreter().Zahl == 0 && steps < 100) {
        Step();
        ++steps;
    }
    // Step 2 starts the wait at 200 ms; step 15, at 2800 ms, is the first to find 2500 ms
    // passed and only ends the wait.
    EXPECT_EQ(steps, 16);
}

// The four steps are PROGRAMM, the Warte line, the step that only ends the wait, and ENDE.
TEST_F(Statements, ANegativeWaitEndsAtTheNextStep) {
    EXPECT_EQ(Run(Program({" Warte -1 Sekunden"})), 4);
}

TEST_F(Statements, WriteReplacesValueWords) {
    // 8 is bit 3 alone: Eingang 3 reads 1, Eingang 2 reads 0 and Eingänge as a whole reads 8.
    inputPort->SetPins(8);
    SetAnalog(100, 200);
    lang::Interpreter().Zahl = 0;
    const std::vector<std::string> program = Program({
        " Schreibe Hallo Welt, Analog A = A-Eingang",
        " schreibe zahl b-eingang Eingänge EINGÄNGE",
        " Schreibe a  b",
        " Schreibe Eingang 3 ist an, Eingang 2 nicht",
        " \tSchreibe Durchläufe im Block",
        " Schreibe Durchläufe",
        "Schreibe ohne Blank",
        " Schreibe",
        " Schreibe ",
    });
    Run(program);
    // Nine lines give eight outputs, as the last two write only one between them. EINGÄNGE stays
    // as text because its capital umlaut does not match the value word.
    const std::vector<std::string> expected = {
        "HALLO WELT, ANALOG A = 100 ",
        "0 200 8 EINGÄNGE ",
        "A  B ",
        "1 IST AN, 0 NICHT ",
        "0 IM BLOCK ",
        "0 ",
        "OHNE BLANK ",
        " ",
    };
    EXPECT_EQ(host.output, expected);
}

// Every occurrence goes, each input on the text the lower inputs left: input 0's digit can
// complete a word for input 1.
TEST_F(Statements, WriteReplacesEveryOccurrenceInputByInput) {
    inputPort->SetPins(0x09); // inputs 0 and 3 on
    Run(Program({
        " Schreibe Eingang 3Eingang 3 Eingang 1Eingang 3",
        " Schreibe Eingang Eingang 01",
        " Schreibe 0 Schreibe 0 x",
    }));
    // In the second line input 0 turns EINGANG 0 into 1, leaving EINGANG 11; input 1 then turns
    // EINGANG 1 into 0, which gives 01. In the third line the 0 directly after each SCHREIBE goes.
    const std::vector<std::string> expected = {"11 01 ", "01 ", " SCHREIBE  X "};
    EXPECT_EQ(host.output, expected);
}

// Text goes to row 1 unless a 0 follows Schreibe, which picks row 0 and is not written itself.
TEST_F(Statements, WriteGoesToTheDisplayRowAndTheStatusBar) {
    const auto display = AddDisplay();
    Run(Program({" Schreibe unten"}));
    EXPECT_EQ(display->Row(1), "UNTEN               ");
    EXPECT_EQ(host.status, ">Programm: UNTEN ");
    Run(Program({" Schreibe 0 oben 0"}));
    // Only the first zero goes; the blank after it leaves an empty piece.
    EXPECT_EQ(display->Row(0), " OBEN 0             ");
    EXPECT_EQ(host.output.back(), " OBEN 0 ");
}

// A recorder's name clicks its button and is still written out as ordinary text.
TEST_F(Statements, WriteClicksTheRecordersNamedInIt) {
    Run(Program({" Schreibe TY-Schreiber", " Schreibe XY-Schreiber BIT-Schreiber"}));
    EXPECT_EQ(host.clicks, (std::vector<lang::Recorder>{lang::Recorder::Time, lang::Recorder::Xy,
                                                        lang::Recorder::Bit}));
    EXPECT_EQ(host.output.front(), "TY-SCHREIBER ");
}

// wall stays at 1000 through both runs, so a write that re-seeded from the current second would
// repeat the first pair of numbers.
TEST_F(Statements, WriteOfRandomValuesDoesNotReseed) {
    Run(Program({" Schreibe Zufallswert Zufallswert"}));
    const std::string first = host.output.back();
    Run(Program({" Schreibe Zufallswert Zufallswert"}));
    EXPECT_NE(host.output.back(), first);
}

TEST_F(Statements, RandomOutputNumbersDoNotReseed) {
    // Re-seeded within the same second, every line would switch on the same output.
    Run(Program({" Ausgang Zufallswert = I", " Ausgang Zufallswert = I", " Ausgang Zufallswert = I",
                 " Ausgang Zufallswert = I"}));
    EXPECT_GT(std::popcount(device::LastOutputs()), 1);
}

TEST_F(Statements, AllOutputsReadTheWholeElevenByteWord) {
    // Both operands are drawn right after a re-seed in the same second, so they are equal.
    Run(Program({" Ausgänge = Zufallswert", " Zahl = Zufallswert"}));
    // A drawn 0 would prove nothing, since it also matches outputs that were never set.
    ASSERT_NE(lang::Interpreter().Zahl, 0);
    EXPECT_EQ(device::LastOutputs(), lang::Interpreter().Zahl);
}

TEST_F(Statements, TwoRandomAssignmentsInOneSecondAreEqual) {
    Run(Program(
        {" Zahl = Zufallswert", " Schreibe Zahl", " Zahl = Zufallswert", " Schreibe Zahl"}));
    ASSERT_EQ(host.output.size(), 2u);
    EXPECT_EQ(host.output[0], host.output[1]);
}

TEST_F(Statements, ClockMeasuresBetweenStartAndStop) {
    Run(Program({" Uhr Start", " Schreibe Zeit", " Zahl + 1", " Uhr Stop", " Schreibe Zeit",
                 " Warte 1 Sekunden", " Schreibe Zeit"}));
    // Started at 200 ms, read at 400 ms, stopped at 800 ms.
    EXPECT_EQ(host.output, (std::vector<std::string>{"0.2 ", "0.6 ", "0.6 "}));
    // The new run does not inherit the 0.6 seconds; without an Uhr Start the reading is 0.
    Run(Program({" Schreibe Zeit"}));
    EXPECT_EQ(host.output.back(), "0 ");
}

TEST_F(Statements, ClockWithOddMilliseconds) {
    tick = 1;
    now = 0;
    // At one millisecond per step the wait alone takes more than the default 2000 steps, hence the
    // limit of 5000. The comparison with 0 rejects the -1 of a run that did not finish.
    ASSERT_GT(
        Run(Program({" Uhr Start", " Warte 2,345 Sekunden", " Uhr Stop", " Schreibe Zeit"}), 5000),
        0);
    // Started at 1 ms; the wait from 2 ms ends at 2347 ms, the stop one tick later.
    EXPECT_EQ(host.output, std::vector<std::string>{"2.347 "});
    // Long readings keep their milliseconds.
    tick = 1234567;
    // One step lies between start and write, so the reading is a single tick: 1234567 ms.
    Run(Program({" Uhr Start", " Schreibe Zeit"}));
    EXPECT_EQ(host.output.back(), "1234.567 ");
}

TEST_F(Statements, NewSheetClearsOutputAndDisplay) {
    const auto display = AddDisplay();
    Run(Program({" Schreibe eins", " Neues Blatt", " Schreibe zwei"}));
    EXPECT_EQ(host.output, std::vector<std::string>{"ZWEI "});
    // 0x01 is the clear command of the HD44780. AddDisplay has dropped those of the
    // initialisation, so the one counted comes from Neues Blatt.
    EXPECT_EQ(std::count(display->Instructions().begin(), display->Instructions().end(), 0x01), 1);
}

TEST_F(Statements, SignalToneGoesToTheHost) {
    Run(Program({" SignalTon"}));
    EXPECT_EQ(host.tones, 1);
}

// A line after ENDE. is not executed, so Zahl stays 0. Without ENDE. the step that takes the last
// line also ends the run, and an empty program still needs one step to report its end.
TEST_F(Statements, EndOfProgramAndLinesWithoutKeywords) {
    EXPECT_EQ(Run({"PROGRAMM", "ENDE.", " Zahl = 5"}), 2);
    EXPECT_EQ(lang::Interpreter().Zahl, 0);
    EXPECT_EQ(Run({"PROGRAMM", " Zahl = 5"}), 2);
    EXPECT_EQ(lang::Interpreter().Zahl, 5);
    EXPECT_EQ(Run({"PROGRAMM"}), 1);
    EXPECT_EQ(Run({}), 1);
}

TEST_F(Statements, ExecutedLinesAreMarkedInTheDisplayCopy) {
    Run(Program({" Zahl + 1"}));
    EXPECT_EQ(host.selections, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(host.selection, std::set<int>{2});
    // Run does not clear the host's records, so the lines of the marked run must go before the
    // unmarked one is checked.
    host.selections.clear();
    lang::Interpreter().MarkExecutedLine = false;
    Run(Program({" Zahl + 1"}));
    EXPECT_TRUE(host.selections.empty());
    // With marking off the host is no longer called, yet MarkedLine still follows the executed
    // line.
    EXPECT_EQ(lang::Interpreter().MarkedLine, 2);
}

TEST_F(Statements, AProgramShortenedUnderARunEndsIt) {
    host.program = Program({" Zahl + 1", " Zahl + 1"});
    Step();
    Step();
    host.program = {"PROGRAMM"};
    // The counter stands at 2, past the single line left; the step must end the run instead of
    // reading there.
    EXPECT_FALSE(Step());
}

} // namespace
