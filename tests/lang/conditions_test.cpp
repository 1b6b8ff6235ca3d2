/*
 * Checks how the text of a condition is split into words and evaluated against the current state.
 * The fixture puts known values into the shared interpreter state and the simulated chips, and the
 * tests call lang::EvaluateCondition directly, without running a program. Several subject words
 * may stand in one condition, so much of the coverage concerns which of their tests decides.
 * Condition words are given in capitals but with a small ä, since the form with Ä is not
 * recognised.
 */
#include "interpreter_fixture.h"

#include "lang/conditions.h"
#include "lang/interpreter_state.h"

namespace {

// Runs of blanks count as one separator, a tab is part of a word, the fifth word is dropped and
// unused places stay empty.
TEST(ConditionWords, UpToFourWordsBetweenBlanks) {
    const lang::ConditionWords four = lang::SplitConditionWords("  ZAHL  =  5 X Y");
    EXPECT_EQ(four, (lang::ConditionWords{"ZAHL", "=", "5", "X"}));
    const lang::ConditionWords tab = lang::SplitConditionWords("A\tB C");
    EXPECT_EQ(tab, (lang::ConditionWords{"A\tB", "C", "", ""}));
    EXPECT_EQ(lang::SplitConditionWords(""), (lang::ConditionWords{"", "", "", ""}));
}

// Zahl 5, inputs 8 (only input 3 on), A 100, B 200, the clock stopped at 2.5 s and an open
// loop in its tenth pass.
class Condition : public test::InterpreterFixture {
protected:
    // The base SetUp has to come first, as the values below replace what it prepared. Host is set
    // by hand because no program run does it here.
    void SetUp() override {
        InterpreterFixture::SetUp();
        lang::InterpreterState& state = lang::Interpreter();
        state.Host = &host;
        state.Zahl = 5;
        state.ClockSeconds = 2.5;
        state.LoopTop = 0;
        state.LoopStack[0] = {1, 10};
        inputPort->SetPins(8);
        SetAnalog(100, 200);
    }
};

struct ConditionCase {
    const char* text;
    bool result;
};

// The quotes in the message make blanks and an empty text visible when a case fails.
void ExpectAll(const std::vector<ConditionCase>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(lang::EvaluateCondition(c.text), c.result) << '"' << c.text << '"';
}

// A bit test is true when its result is not 0: 5 & 4 is 4, 5 & 2 is 0 and 5 ~ 5 (exclusive or) is
// 0. "ZAHL > -5" holds because the operand keeps its sign; as the byte 251 it would fail.
TEST_F(Condition, ComparisonsAndBitTestsOfTheSubjects) {
    ExpectAll({
        {"ZAHL = 5", true},       {"ZAHL < 5", false},       {"ZAHL > 4", true},
        {"ZAHL & 4", true},       {"ZAHL & 2", false},       {"ZAHL | 0", true},
        {"ZAHL ~ 5", false},      {"ZAHL ? 5", false},       {"ZAHL", false},
        {"ZAHL = OIOI", true},    {"ZAHL = -5", false},      {"ZAHL > -5", true},
        {"A-EINGANG > 99", true}, {"A-EINGANG = 100", true}, {"B-EINGANG < 200", false},
        {"B-EINGANG & 8", true},  {"EINGäNGE = 8", true},    {"EINGäNGE ~ 8", false},
        {"EINGÄNGE = 8", false},  {"C-EINGANG = 0", false},
    });
}

// The order of the tests is fixed and does not follow the text: ZEIT comes before DURCHLäUFE, so
// "ZEIT = 2.5 DURCHLäUFE" ends with 10 = 2.5, which is false. A is tested before B, so "B-EINGANG
// = 100 A-EINGANG" compares A with 100.
TEST_F(Condition, LaterSubjectsDecideAndTheAnalogInputsEndTheTests) {
    // A subject word anywhere in the condition runs its test, which replaces the result; only
    // A and B return at once.
    ExpectAll({
        {"EINGANG 3 = I EINGäNGE", true},
        {"EINGäNGE = 8 EINGANG", false},
        {"DURCHLäUFE = 10 ZEIT", true},
        {"ZEIT = 2.5 DURCHLäUFE", false},
        {"A-EINGANG > 99 DURCHLäUFE", true},
        {"B-EINGANG > 199 ZEIT", true},
        {"B-EINGANG = 100 A-EINGANG", true},
    });
}

TEST_F(Condition, AnEmptyOperandComparesWithTheSubjectsOwnLowByte) {
    // The comparison is 5 with 5, so only "=" holds.
    ExpectAll({{"ZAHL =", true}, {"ZAHL <", false}, {"ZAHL >", false}});
}

// A missing or unknown state is false even for an input that is on. Input X reads as off, and 35
// reads as on although input 3 is the only one set.
TEST_F(Condition, SingleInputsByNumberAndState) {
    ExpectAll({
        {"EINGANG 3 = I", true},
        {"EINGANG 3 = 1", true},
        {"EINGANG 3 = O", false},
        {"EINGANG 2 = O", true},
        {"EINGANG 2 = 0", true},
        {"EINGANG 2 = I", false},
        {"EINGANG 3 =", false},
        {"EINGANG 3 = X", false},
        {"EINGANG X = O", true},
        {"EINGANG 35 = I", true},
    });
}

// Only a point separates decimals: 2.5 < 2.6 would be true, but "2,6" is not read as 2.6. Bit
// tests do not exist for these subjects.
TEST_F(Condition, ClockAndPassCountCompareAsRealsAndKnowNotEqual) {
    ExpectAll({
        {"ZEIT > 2 SEKUNDEN", true},
        {"ZEIT = 2.5 SEKUNDEN", true},
        {"ZEIT = 2,5 SEKUNDEN", false},
        {"ZEIT < 2,6 SEKUNDEN", false},
        {"ZEIT ! 2.5", false},
        {"ZEIT ! 3", true},
        {"ZEIT & 3", false},
        {"DURCHLäUFE = 10", true},
        {"DURCHLäUFE > 10", false},
        {"DURCHLäUFE > 9.5", true},
        {"DURCHLäUFE ! 10", false},
        {"DURCHLäUFE < X", false},
    });
}

TEST_F(Condition, ARunningClockIsReadFromTheMillisecondClock) {
    lang::Interpreter().ClockRunning = true;
    lang::Interpreter().ClockStart = 1000;
    now = 2250;
    // (2250 - 1000) ms are 1.25 s; the 2.5 s of the stopped clock do not count while it runs.
    EXPECT_TRUE(lang::EvaluateCondition("ZEIT = 1.25 SEKUNDEN"));
}

TEST_F(Condition, PassCountOutsideEveryLoopIsZero) {
    // The slot still holds pass 10, but without an open loop it must not be read.
    lang::Interpreter().LoopTop = -1;
    ExpectAll({{"DURCHLäUFE = 0", true}, {"DURCHLäUFE > 0", false}});
}

TEST_F(Condition, KeyPressIsTheCtrlKeyOfTheHost) {
    EXPECT_FALSE(lang::EvaluateCondition("TASTENDRUCK"));
    host.ctrl = true;
    EXPECT_TRUE(lang::EvaluateCondition("TASTENDRUCK"));
    // A later subject decides.
    EXPECT_FALSE(lang::EvaluateCondition("TASTENDRUCK ZAHL = 6"));
    // Ctrl is still held, so the false result comes from the missing host alone.
    lang::Interpreter().Host = nullptr;
    EXPECT_FALSE(lang::EvaluateCondition("TASTENDRUCK"));
}

TEST_F(Condition, AnOperandWordThatIsASubjectWordMakesTheLaterTestDecide) {
    // Zahl 200 is not below A, but the A-EINGANG test runs last: a reading of A against a
    // second, higher reading of A.
    lang::Interpreter().Zahl = 200;
    // Without the rise both readings of A would be equal and A < A would be false.
    converter->SetRise(1);
    EXPECT_TRUE(lang::EvaluateCondition("ZAHL < A-EINGANG"));
    // The ZAHL test read A once for its operand before.
    EXPECT_EQ(ConverterReads(), 3);
    // The inputs compared with themselves, whatever Zahl is.
    EXPECT_TRUE(lang::EvaluateCondition("ZAHL = EINGäNGE"));
}

} // namespace
