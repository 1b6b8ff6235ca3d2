// trovela --record with a trigger: it waits for the crossing, keeps the pre-trigger part and
// runs on to its duration, exactly on the virtual clock.
#include "child_process/child_process.h"
#include "temp_dir.h"

#include "device/facade.h"
#include "recorders/export_text.h"
#include "recorders/time_channels.h"

#include <gmock/gmock.h>

#include <fstream>

namespace recorders_test {
namespace {

using ::testing::HasSubstr;

class CliTrigger : public ::testing::Test {
protected:
    TempDir temp;

    void SetUp() override {
        std::ofstream(temp.path() / "trovela.ini") << "[Hard]\ni2cBUS=/nonexistent/i2c-bus\n";
    }
    test::ProcessResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), "--record");
        return test::RunProcess(TROVELA_BINARY, args, temp.path().string());
    }
};

int SimulatedA(std::int32_t t) {
    return device::SimulatedAnalog(1, static_cast<std::uint32_t>(t), 1.0);
}

// " 10 Sekunden" at 20 ms, 10 % before: the 50 readings before the first tick at or above
// 2.5 V, that tick, and the rest of the 500 points.
TEST_F(CliTrigger, TheRecordingHoldsThePretriggerPartAndTheCrossing) {
    std::int32_t crossing = 20;
    while (!(SimulatedA(crossing - 20) / 51.0 < 2.5 && SimulatedA(crossing) / 51.0 >= 2.5))
        crossing += 20;
    ASSERT_GE(crossing, 50 * 20) << "the simulation must cross late enough for a full part";
    const std::int32_t first = crossing - 50 * 20;
    std::vector<recorders::TimeSample> samples;
    for (std::int32_t t = first; t <= first + 10000; t += 20)
        samples.push_back({SimulatedA(t),
                           device::SimulatedAnalog(2, static_cast<std::uint32_t>(t), 1.0),
                           t - first});

    const auto result = Run({"TY", "--trigger", "A>2,5", "--pretrigger", "10%", "--virtual-clock"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr(" TY-Schreiber wartet auf A > 2,50 V\n"));
    EXPECT_EQ(result.out, recorders::ExportText(
                              recorders::TimeExportCells(samples, recorders::kChannelA, 51.0)));
}

TEST_F(CliTrigger, BitRecorderStartsOnAnInputsEdge) {
    const auto result =
        Run({"BIT", "--duration", "1 Sekunde", "--trigger", "E7 steigt", "--virtual-clock"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string firstRow = result.out.substr(0, result.out.find('\n'));
    const int inputs = std::stoi(firstRow.substr(firstRow.find('\t') + 1));
    EXPECT_EQ(firstRow.substr(0, firstRow.find('\t')), "0,00");
    EXPECT_EQ(inputs & 0x80, 0x80);
}

TEST_F(CliTrigger, WrongTriggersExitTwo) {
    const std::vector<std::vector<std::string>> calls = {
        {"TY", "--trigger", "E3 steigt"},
        {"BIT", "--trigger", "A>2,5"},
        {"TY", "--trigger", "A>7"},
        {"TY", "--trigger", "A>0"},
        {"TY", "--trigger", "B<5"},
        {"TY", "--trigger", "A>4", "--volt", "3.3"},
        {"TY", "--pretrigger", "10%"},
        {"TY", "--trigger", "A>2", "--pretrigger", "60%"},
        {"XY", "--seconds", "1", "--trigger", "A>2"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(testing::PrintToString(call));
        const auto result = Run(call);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, HasSubstr("trigger"));
    }
}

// On the virtual clock a trigger that an hour of the lab does not reach ends the command: the
// capacitor of the RC lab stays empty while nobody sets the analog output. (An hour's duration
// ticks every 2.4 s, which keeps the wait short in a sanitizer build.)
TEST_F(CliTrigger, ATriggerNeverReachedOnTheVirtualClockEndsWithoutARecording) {
    const auto result = Run({"TY", "--duration", "60 Minuten", "--lab", "RC-Glied", "--trigger",
                             "A>2,5", "--virtual-clock", "--out", "ty.txt"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err,
                HasSubstr(" TY-Schreiber: in einer Stunde virtueller Zeit nicht ausgelöst"));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "ty.txt"));
}

} // namespace
} // namespace recorders_test
