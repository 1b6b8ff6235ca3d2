#include "recorders/export_text.h"
#include "recorders/time_channels.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace recorders_test {
namespace {

using namespace recorders;

const TimeSample kTimeSamples[] = {{129, 52, 0}, {130, 52, 20}};

// The export must not follow the C locale that the toolkit sets from the environment.
class ExportLocaleTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << GetParam(); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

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
    EXPECT_EQ(ExportText(TimeExportCells(kTimeSamples, kChannelProduct, 51.0)),
              "0,00\t2,53\t1,02\n0,02\t2,55\t1,02\n");
}

TEST_P(ExportLocaleTest, XyRecorderWithNegativeValues) {
    const XyPoint points[] = {{-20, 51}, {510, -255}};
    EXPECT_EQ(ExportText(XyExportCells(points, 51.0)), "-0,39\t1,00\n10,00\t-5,00\n");
}

TEST_P(ExportLocaleTest, BitRecorderWritesTheInputByteAsAnInteger) {
    const BitSample samples[] = {{129, 40}, {0, 86342400}};
    EXPECT_EQ(ExportText(BitExportCells(samples)), "0,04\t129\n86342,40\t0\n");
}

INSTANTIATE_TEST_SUITE_P(GermanAndEnglish, ExportLocaleTest,
                         ::testing::Values("de_DE.UTF-8", "C.UTF-8"), [](const auto& info) {
                             return std::string(info.param).starts_with("de") ? "German"
                                                                              : "English";
                         });

TEST(ExportText, NoSamplesNoText) {
    EXPECT_TRUE(TimeExportCells({}, kChannelA, 51.0).empty());
    EXPECT_EQ(ExportText({}), "");
}

} // namespace
} // namespace recorders_test
