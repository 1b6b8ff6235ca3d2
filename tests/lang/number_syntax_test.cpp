/*
 * Runs tables of texts through ParseInteger and ParseReal and compares each result with an
 * optional, so a rejected text is told apart from a zero. The checks do not stop at the first
 * mismatch, and each failure prints its text in quotes to make blanks visible.
 */
#include "lang/number_syntax.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

// &17 is octal, 1 * 8 + 7 = 15, while 007 stays decimal. Blanks and tabs may lead but not trail,
// and $FFFFFFFF is rejected instead of wrapping to -1.
TEST(NumberSyntax, IntegersWithSignsPrefixesAndTheirLimits) {
    const IntegerCase cases[] = {
        {"15", 15},
        {" \t-7", -7},
        {"+3", 3},
        {"$FF", 255},
        {"XFF", 255},
        {"0X10", 16},
        {"-$10", -16},
        {"%101", 5},
        {"&17", 15},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"$FFFFFFFF", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"15 ", std::nullopt},
        {"1 5", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0X", std::nullopt},
        {"12A", std::nullopt},
        {"%102", std::nullopt},
        {"&8", std::nullopt},
        {"ZAHL", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lang::ParseInteger(c.text), c.value) << '"' << c.text << '"';
}

struct RealCase {
    const char* text;
    std::optional<double> value;
};

// The point may stand at either end of the digits but not alone. 1E999 exceeds the range of a
// double and gives no value instead of infinity.
TEST(NumberSyntax, RealsTakeThePointButNotTheComma) {
    const RealCase cases[] = {
        {"2.5", 2.5},
        {" -0.25", -0.25},
        {"+4", 4.0},
        {"1E3", 1000.0},
        {"1.5E-1", 0.15},
        {"5.", 5.0},
        {".5", 0.5},
        {"2,5", std::nullopt},
        {"INF", std::nullopt},
        {"NAN", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1E", std::nullopt},
        {"$10", std::nullopt},
        {"1.2.3", std::nullopt},
        {"2.5 ", std::nullopt},
        {"1E999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lang::ParseReal(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
