/*
 * Checks the text the recorders export. TimeExportCells, XyExportCells and BitExportCells turn raw
 * samples into rows of cells, and ExportText joins them with tabs and ends each row with a
 * newline. Measured numbers carry a decimal comma and two places whatever the C locale is, so the
 * parameterized tests run under a German and a C locale. The plain tests at the end cover
 * millisecond rounding and empty input.
 */
#include "recorders/export_text.h"
#include "recorders/time_channels.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <utility>

namespace recorders_test {
namespace {

using namespace recorders;

// At 51 counts per volt 129 gives 2,53, 130 gives 2,55 and 52 gives 1,02. The last field is in
// milliseconds, so 20 exports as 0,02.
const TimeSample kTimeSamples[] = {{129, 52, 0}, {130, 52, 20}};

// The export must not follow the C locale that the toolkit sets from the environment.
class ExportLocaleTest : public ::testing::TestWithParam<const char*> {
protected:
    // setlocale returns null where the locale is not installed; the fatal failure then skips the
    // test body.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << GetParam(); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// Guards the other tests: without a comma from snprintf under de_DE, the German runs would prove
// nothing about locale independence.
TEST_P(ExportLocaleTest, LocaleIsInEffect) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 2.5);
    EXPECT_STREQ(text, std::string(GetParam()).starts_with("de") ? "2,50" : "2.50");
}

TEST_P(ExportLocaleTest, TimeRecorderWithBothChannels) {
    EXPECT_EQ(ExportText(TimeExportCells(kTimeSamples, kChannelAB, 51.0)),
              "0,00\t2,53\t1,02\n0,02\t2,55\t1,02\n");
}

TEST_P(ExportLocaleTest, TimeRecorderOnOneChannelLeavesTheThirdCellEmpty) {
    EXPECT_EQ(ExportText(TimeExportCells(kTimeSamples, kChannelB, 51.0)),
              "0,00\t1,02\t\n0,02\t1,02\t\n");
    EXPECT_EQ(ExportText(TimeExportCells(kTimeSamples, kChannelA, 51.0)),
              "0,00\t2,53\t\n0,02\t2,55\t\n");
}

TEST_P(ExportLocaleTest, TimeRecorderExportsRawChannelsForCombinations) {
    // No product is computed: the row is the same as for kChannelAB.
    EXPECT_EQ(ExportText(TimeExportCells(kTimeSamples, kChannelProduct, 51.0)),
              "0,00\t2,53\t1,02\n0,02\t2,55\t1,02\n");
}

TEST_P(ExportLocaleTest, XyRecorderWithNegativeValues) {
    const XyPoint points[] = {{-20, 51}, {510, -255}};
    EXPECT_EQ(ExportText(XyExportCells(points, 51.0)), "-0,39\t1,00\n10,00\t-5,00\n");
}

TEST_P(ExportLocaleTest, BitRecorderWritesTheInputByteAsAnInteger) {
    const BitSample samples[] = {{129, 40}, {0, 86342400}};
    // Only the time is scaled and rounded: 86342400 ms becomes 86342,40, while the byte stays a
    // plain integer.
    EXPECT_EQ(ExportText(BitExportCells(samples)), "0,04\t129\n86342,40\t0\n");
}

// Halves round away from zero, also where the nearest double lies just below the half
// (0.145, 1.005) or is the exact half that a binary formatter rounds to even (0.125, 0.625).
TEST_P(ExportLocaleTest, HalvesRoundAwayFromZero) {
    const std::pair<double, const char*> cases[] = {
        {0.125, "0,13"},     {0.625, "0,63"},   {0.375, "0,38"},  {0.145, "0,15"},
        {1.005, "1,01"},     {-0.125, "-0,13"}, {9.995, "10,00"}, {0.124, "0,12"},
        {0.1249999, "0,12"}, {0, "0,00"},       {5, "5,00"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatExportNumber(value), text) << value;
    const BitSample tie[] = {{129, 125}};
    EXPECT_EQ(ExportText(BitExportCells(tie)), "0,13\t129\n");
}

INSTANTIATE_TEST_SUITE_P(GermanAndEnglish, ExportLocaleTest,
                         ::testing::Values("de_DE.UTF-8", "C.UTF-8"), [](const auto& info) {
                             // Test names may not contain the hyphen and dot of the locale names,
                             // hence the mapping.
                             return std::string(info.param).starts_with("de") ? "German"
                                                                              : "English";
                         });

// Every millisecond of the first 100 s shows as its centiseconds, halves rounded up.
TEST(ExportText, MillisecondTimesRoundLikeTheirDecimalValue) {
    for (int ms = 0; ms <= 100000; ++ms) {
        // Integer arithmetic gives a reference free of binary fractions: 1005 ms gives 1010 / 10 =
        // 101, so 1,01.
        const int centiseconds = (ms + 5) / 10;
        char expected[32];
        std::snprintf(expected, sizeof expected, "%d,%02d", centiseconds / 100, centiseconds % 100);
        ASSERT_EQ(FormatExportNumber(ms / 1000.0), expected) << ms;
    }
}

TEST(ExportText, NoSamplesNoText) {
    EXPECT_TRUE(TimeExportCells({}, kChannelA, 51.0).empty());
    EXPECT_EQ(ExportText({}), "");
}

} // namespace
} // namespace recorders_test
