// trovela --record XY where it ends: after its seconds even between two slow ticks, when the
// ink runs out, and on Ctrl+C, with the progress line telling how far it came.
#include "child_process/child_process.h"
#include "temp_dir.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace recorders_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class CliRecordXy : public ::testing::Test {
protected:
    TempDir temp;
    const fs::path& dir = temp.path();

    void SetUp() override {
        // No I2C bus: the recording comes from the simulation whatever this machine has.
        std::ofstream(dir / "trovela.ini") << "[Hard]\ni2cBUS=/nonexistent/i2c-bus\n";
    }
    std::vector<std::string> Xy(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--record", "XY"});
        return args;
    }
    static std::size_t LineCount(const std::string& text) {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
};

// "Sehr Langsam" ticks once a minute: 90 s hold the ticks at 0 and 60 s, and end at 90 s, not
// at the tick of 120 s.
TEST_F(CliRecordXy, EndsAfterItsSecondsBetweenTwoTicks) {
    test::ChildProcess process(TROVELA_BINARY,
                               Xy({"--seconds", "90", "--rate", "Sehr Langsam", "--virtual-clock"}),
                               dir.string(), true);
    const auto result = process.Finish();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("XY-Schreiber: 100 % (1:30 von 1:30)"));
    EXPECT_EQ(LineCount(result.out), 2u); // B moves from tick to tick
}

TEST_F(CliRecordXy, RunningOutOfInkIsSaid) {
    const auto result = test::RunProcess(
        TROVELA_BINARY, Xy({"--seconds", "10000", "--virtual-clock", "--out", "xy.txt"}),
        dir.string());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, " XY-Schreiber: keine Tinte mehr, beendet nach 8191 Messpunkten\n");
    EXPECT_EQ(LineCount(TempDir::Read(dir / "xy.txt")), 8191u);
}

// The stop keeps the time so far: the last progress line tells it, not "0 % (0:00 …)".
TEST_F(CliRecordXy, AnInterruptShowsHowFarItCame) {
    test::ChildProcess process(TROVELA_BINARY,
                               Xy({"--seconds", "100", "--rate", "Schnell", "--out", "xy.txt"}),
                               dir.string(), true);
    for (int i = 0; i < 500 && !fs::exists(dir / "xy.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Two seconds after the file appeared, so a second at least has passed since the start
    // however loaded the machine is.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    process.Interrupt();
    const auto result = process.Finish();
    EXPECT_EQ(result.exitCode, 130) << result.err;
    std::smatch last;
    const std::regex progress(R"(XY-Schreiber: (\d+) % \((\d+):(\d\d) von 1:40\))");
    for (auto it = std::sregex_iterator(result.err.begin(), result.err.end(), progress);
         it != std::sregex_iterator(); ++it)
        last = *it;
    ASSERT_FALSE(last.empty()) << result.err;
    EXPECT_GE(std::stoi(last[2]) * 60 + std::stoi(last[3]), 1) << last[0];
    EXPECT_GE(std::stoi(last[1]), 1) << last[0];
    EXPECT_GE(LineCount(TempDir::Read(dir / "xy.txt")), 2u);
}

} // namespace
} // namespace recorders_test
