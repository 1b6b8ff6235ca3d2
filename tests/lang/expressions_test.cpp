/*
 * Checks the arithmetic on Zahl, the bit patterns and the operand words that programs can use. The
 * first tests call pure functions with tables of cases. The Operand fixture then gives the
 * interpreter state and the chips distinct values, so that a result shows which source was read.
 * Random operands depend on the fixture's wall clock, which the tests move by hand.
 */
#include "interpreter_fixture.h"

#include "device/facade.h"
#include "lang/expressions.h"
#include "lang/interpreter_state.h"

namespace {

struct ArithmeticCase {
    int zahl;
    char op;
    std::int32_t value;
    int result;
};

TEST(Arithmetic, WrapsModulo256AndLeavesZahlOnDivisionByZero) {
    // Results keep their low byte: 255 + 5 = 260 gives 4, 200 < 1 shifts left to 400 and gives
    // 144. A shift by 33 acts like one by 1, "!" inverts Zahl and ignores the operand, and unknown
    // operators leave Zahl unchanged.
    const ArithmeticCase cases[] = {
        {255, '+', 5, 4},   {0, '-', 5, 251},
        {255, '/', 2, 127}, {7, '/', 0, 7},
        {0, '=', -5, 251},  {3, '-', -5, 8},
        {0, '=', -1, 255},  {5, '/', -1, 251},
        {16, '*', 17, 16},  {255, '*', 2147483647, 1},
        {12, '&', 10, 8},   {12, '|', 3, 15},
        {12, '~', 10, 6},   {12, '!', 99, 243},
        {200, '<', 1, 144}, {1, '<', 33, 2},
        {200, '>', 3, 25},  {9, '?', 1, 9},
        {9, '\xA4', 1, 9},  {0, '=', 256 + 17, 17},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lang::ApplyArithmetic(static_cast<std::uint8_t>(c.zahl), c.op, c.value), c.result)
            << c.zahl << ' ' << c.op << ' ' << c.value;
}

struct PatternCase {
    std::int32_t byte;
    const char* pattern;
    int result;
};

TEST(BitPattern, ActsRightToLeftFromBitZero) {
    const PatternCase cases[] = {
        {15, "OIOI", 5},   {0, "I", 1},         {0, "IOOOOOOO", 128},
        {0xFF, "T", 0xFE}, {0, "IXXXXXXXX", 0}, {0xF0, "XXXXTTTT", 0xFF},
        {5, "", 5},        {-1, "", 255},       {0x0F, "OXXX", 0x07},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lang::ApplyBitPattern(c.byte, c.pattern), c.result) << c.pattern;
    EXPECT_TRUE(lang::IsBitPattern(""));
    EXPECT_TRUE(lang::IsBitPattern("OITX"));
    EXPECT_FALSE(lang::IsBitPattern("OIO1"));
    EXPECT_FALSE(lang::IsBitPattern("oi"));
}

class Operand : public test::InterpreterFixture {
protected:
    void SetUp() override {
        InterpreterFixture::SetUp();
        // Inputs 1 and 3 are on, which reads as 10 for the whole port.
        inputPort->SetPins(0b00001010);
        SetAnalog(100, 200);
        device::WriteOutputs(7);
        lang::Interpreter().Zahl = 42;
    }
};

struct OperandCase {
    const char* text;
    std::int32_t value;
};

// The order of the words in the text does not matter: ZAHL and A-EINGANG give 100 either way
// round. Text without a known word gives -1.
TEST_F(Operand, NumberWinsOverWordsAndTheLastWordOfTheTableWins) {
    const OperandCase cases[] = {
        {"ZAHL", 42},
        {"A-EINGANG", 100},
        {"B-EINGANG", 200},
        {"EINGäNGE", 10},
        {"AUSGäNGE", 7},
        {"EINGANG 1", 1},
        {"EINGANG 0", 0},
        {"15", 15},
        {"-5", -5},
        {"$10", 16},
        {"0ABC", 0},
        {"7 ZAHL", 42},
        {"ZAHL A-EINGANG", 100},
        {"A-EINGANG ZAHL", 100},
        {"B-EINGANG EINGANG 3", 1},
        {"EINGäNGE ZUFALLSWERT", 10},
        {"AUSGäNGE EINGäNGE", 7},
        {"EINGANG 1 AUSGäNGE", 1},
        {"C-EINGANG", -1},
        {"EINGÄNGE", -1},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lang::EvaluateOperand(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(Operand, BitPatternOperandsActOnTheCurrentByte) {
    EXPECT_EQ(lang::OperandValue("OIOI", 15), 5);
    EXPECT_EQ(lang::OperandValue("", 200), 200);
    // ZAHL is no bit pattern, so the current byte 15 plays no part.
    EXPECT_EQ(lang::OperandValue("ZAHL", 15), 42);
}

TEST_F(Operand, RandomValuesAreReseededFromTheWholeSecond) {
    const int first = lang::EvaluateOperand("ZUFALLSWERT");
    EXPECT_EQ(lang::EvaluateOperand("ZUFALLSWERT"), first);
    bool changed = false;
    for (int s = 1; s <= 20; ++s) {
        wall = 1000 + s;
        const int value = lang::EvaluateOperand("ZUFALLSWERT");
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 255);
        changed = changed || value != first;
    }
    // Two seeds may give the same byte, so one differing value among the twenty seconds is enough.
    EXPECT_TRUE(changed);
}

TEST_F(Operand, DrawsWithoutOperandContinueFromTheLatestSeed) {
    lang::EvaluateOperand("");
    const int a = lang::RandomBelow(256);
    const int b = lang::RandomBelow(256);
    // An empty operand reseeds as well; within the same second the sequence starts over, so a and
    // b come again.
    lang::EvaluateOperand("");
    EXPECT_EQ(lang::RandomBelow(256), a);
    EXPECT_EQ(lang::RandomBelow(256), b);
}

} // namespace
