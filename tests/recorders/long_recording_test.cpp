// Slow recordings save on every tick. A day in virtual time: the file is complete after
// every save, and a file fault never stops the recording.
#include "recorder_fixture.h"
#include "temp_dir.h"

#include "recorders/bit_recorder.h"
#include "recorders/export_text.h"
#include "recorders/measurement_file.h"
#include "recorders/time_recorder.h"

#include <filesystem>

namespace recorders_test {
namespace {

namespace fs = std::filesystem;
using namespace recorders;

constexpr int kDay = 22;        // " 24 Stunden"
constexpr int kHalfAnHour = 12; // " 30 Minuten", 1200 ms ticks
constexpr int kTicksPerDay = 1500;

class LongRecordingTest : public RecorderFixture {
protected:
    TempDir temp;
    const fs::path& dir = temp.path();
    fs::path startDir;
    TimeRecorder time{host, plot};
    BitRecorder bits{host, plot};

    void SetUp() override {
        RecorderFixture::SetUp();
        // An empty directory must not turn into the working directory.
        startDir = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(startDir);
        RecorderFixture::TearDown();
    }

    void SaveLikeTheTimer(TimedRecorder& recorder, const ExportCells& cells) {
        SaveExport(cells, recorder.FileName(), host);
    }
    void SaveTime() {
        host.onAutoSave = [this] {
            SaveLikeTheTimer(time,
                             TimeExportCells(time.Samples(), time.Channel(), CountsPerVolt()));
        };
    }
    void SaveBits() {
        host.onAutoSave = [this] { SaveLikeTheTimer(bits, BitExportCells(bits.Samples())); };
    }

    static std::vector<std::string> Lines(const fs::path& path) {
        const std::string text = TempDir::Read(path);
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        if (start != text.size()) lines.push_back("(unterminated) " + text.substr(start));
        return lines;
    }
    std::vector<std::string> Entries() const { return temp.Entries(); }
};

TEST_F(LongRecordingTest, ADayOfTheTimeRecorderIsCompleteAfterEverySave) {
    SetMeasurementDirectory(dir.string() + "/");
    SaveTime();
    time.SetDurationItem(kDay);
    time.SetChannel(kChannelAB);
    bus->a = 102;
    bus->b = 51;
    time.Click();
    EXPECT_EQ(host.timerInterval, 57600);
    int incomplete = 0;
    const int ticks = RunTimer(time, 0, [&](int tick) {
        const auto lines = Lines(dir / "TY.txt");
        if (static_cast<int>(lines.size()) != time.Count()) ++incomplete;
        if (tick == 0) {
            EXPECT_EQ(lines, std::vector<std::string>{"0,00\t2,00\t1,00"});
        }
        bus->a = tick % 256;
    });
    EXPECT_EQ(incomplete, 0);
    EXPECT_EQ(ticks, kTicksPerDay);
    EXPECT_EQ(time.Count(), kTicksPerDay);
    EXPECT_EQ(host.autoSaves, kTicksPerDay + 1);
    EXPECT_FALSE(host.running);
    const auto lines = Lines(dir / "TY.txt");
    ASSERT_EQ(lines.size(), 1500u);
    EXPECT_EQ(lines.back(), "86342,40\t4,27\t1,00"); // sample 1499 at 1499 * 57.6 s, A = 218
    EXPECT_EQ(Entries(), std::vector<std::string>{"TY.txt"});
}

TEST_F(LongRecordingTest, ADayOfTheBitRecorderSavesEveryTick) {
    SetMeasurementDirectory(dir.string() + "/");
    SaveBits();
    bits.SetDurationItem(kDay);
    bus->inputs = 129;
    bits.Click();
    int incomplete = 0;
    RunTimer(bits, 0, [&](int) {
        if (static_cast<int>(Lines(dir / "DD.txt").size()) != bits.Count()) ++incomplete;
    });
    EXPECT_EQ(incomplete, 0);
    EXPECT_EQ(bits.Count(), kTicksPerDay);
    EXPECT_EQ(Lines(dir / "DD.txt").front(), "0,00\t129");
    EXPECT_EQ(Entries(), std::vector<std::string>{"DD.txt"});
}

TEST_F(LongRecordingTest, WithoutADirectoryADayWritesNoFile) {
    SaveTime();
    time.SetDurationItem(kDay);
    time.Click();
    RunTimer(time);
    EXPECT_EQ(time.Count(), kTicksPerDay);
    EXPECT_EQ(host.autoSaves, kTicksPerDay + 1);
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(std::find(host.statuses.begin(), host.statuses.end(), kFileErrorStatus) ==
                host.statuses.end());
}

TEST_F(LongRecordingTest, AFileFaultIsReportedAndTheRecordingGoesOn) {
    const fs::path target = dir / "measure";
    fs::create_directory(target);
    SetMeasurementDirectory(target.string() + "/");
    SaveTime();
    time.SetDurationItem(kHalfAnHour);
    time.Click();
    // What the previous tick left, seen before each tick.
    std::vector<std::string> statusSeen;
    std::vector<std::size_t> linesSeen;
    RunTimer(time, 0, [&](int tick) {
        statusSeen.push_back(host.LastStatus());
        linesSeen.push_back(fs::exists(target / "TY.txt") ? Lines(target / "TY.txt").size() : 0);
        if (tick == 10) fs::remove_all(target);
        if (tick == 20) fs::create_directory(target);
    });
    EXPECT_EQ(time.Count(), 1500);
    EXPECT_EQ(statusSeen[10], " TY-Schreiber gestartet");
    EXPECT_EQ(linesSeen[10], 11u);
    for (int tick = 11; tick <= 20; ++tick) {
        EXPECT_EQ(statusSeen[static_cast<std::size_t>(tick)], kFileErrorStatus) << tick;
    }
    // The next save after the directory is back writes the whole recording again.
    EXPECT_EQ(linesSeen[21], 22u);
    EXPECT_EQ(Lines(target / "TY.txt").size(), 1500u);
}

} // namespace
} // namespace recorders_test
