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
// Both durations used here are split into 1500 ticks: 86400000 ms / 57600 ms for the day and
// 1800000 ms / 1200 ms for the half hour.
constexpr int kTicksPerDay = 1500;
constexpr int kSamplesPerDay = 1501; // 0 to 24 h, both ends included

// Runs whole recordings against real files in a temporary directory. A test connects a recorder to
// the disk by calling SaveTime or SaveBits, which install host.onAutoSave; without one of them the
// fake host merely counts its saves.
class LongRecordingTest : public RecorderFixture {
protected:
    TempDir temp;
    // A reference into temp, so temp has to be declared before it.
    const fs::path& dir = temp.path();
    fs::path startDir;
    TimeRecorder time{host, plot};
    BitRecorder bits{host, plot};

    void SetUp() override {
        RecorderFixture::SetUp();
        // An empty directory must not turn into the working directory.
        startDir = fs::current_path();
        // A file saved by mistake under a bare name would land in the temporary directory, where
        // Entries() shows it.
        fs::current_path(dir);
    }
    void TearDown() override {
        // Leaves the directory before temp is destroyed together with the fixture.
        fs::current_path(startDir);
        RecorderFixture::TearDown();
    }

    void SaveLikeTheTimer(TimedRecorder& recorder, const ExportCells& cells) {
        SaveExport(cells, recorder.FileName(), host);
    }
    void SaveTime() {
        // The cells are built anew from all samples at each save, so every save passes the whole
        // recording so far, not just the latest sample.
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
        // A last line without its newline is marked, so it cannot equal an expected line: "a\nb"
        // gives "a" and "(unterminated) b".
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
    // The callback runs before each tick and so sees the file as the click or the previous tick
    // left it. Differences are counted rather than asserted, which keeps a broken save from
    // printing up to 1500 failures. What the last tick saves is seen by no callback and is checked
    // after the run.
    const int ticks = RunTimer(time, 0, [&](int tick) {
        const auto lines = Lines(dir / "TY.txt");
        if (static_cast<int>(lines.size()) != time.Count()) ++incomplete;
        if (tick == 0) {
            // The click itself has already stored and saved sample 0: 102 / 51 = 2,00 and 51 / 51
            // = 1,00.
            EXPECT_EQ(lines, std::vector<std::string>{"0,00\t2,00\t1,00"});
        }
        // Set after the check, so the value goes into sample tick + 1. The last callback has tick
        // 1499, and 1499 % 256 = 219 gives the 4,29 expected below.
        bus->a = tick % 256;
    });
    EXPECT_EQ(incomplete, 0);
    EXPECT_EQ(ticks, kTicksPerDay);
    EXPECT_EQ(time.Count(), kSamplesPerDay);
    // One save comes from the click, the others from the ticks.
    EXPECT_EQ(host.autoSaves, kTicksPerDay + 1);
    EXPECT_FALSE(host.running);
    const auto lines = Lines(dir / "TY.txt");
    ASSERT_EQ(lines.size(), 1501u);
    EXPECT_EQ(lines.back(), "86400,00\t4,29\t1,00"); // sample 1500 at 24 h, A = 219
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
    EXPECT_EQ(bits.Count(), kSamplesPerDay);
    EXPECT_EQ(Lines(dir / "DD.txt").front(), "0,00\t129");
    EXPECT_EQ(Entries(), std::vector<std::string>{"DD.txt"});
}

TEST_F(LongRecordingTest, WithoutADirectoryADayWritesNoFile) {
    SaveTime();
    time.SetDurationItem(kDay);
    time.Click();
    RunTimer(time);
    EXPECT_EQ(time.Count(), kSamplesPerDay);
    // The recorder asks for its saves as usual; it is SaveExport that writes nothing, and without
    // reporting a file error.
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
        // Status and line count are noted before the directory is changed, so entry n describes
        // the state after n ticks.
        statusSeen.push_back(host.LastStatus());
        linesSeen.push_back(fs::exists(target / "TY.txt") ? Lines(target / "TY.txt").size() : 0);
        // Entry 10 still shows the 11 lines of samples 0 to 10; the tick that follows this removal
        // is the first whose save fails.
        if (tick == 10) fs::remove_all(target);
        if (tick == 20) fs::create_directory(target);
    });
    EXPECT_EQ(time.Count(), 1501);
    EXPECT_EQ(statusSeen[10], " TY-Schreiber gestartet");
    EXPECT_EQ(linesSeen[10], 11u);
    // Entry 20 is an error too, because it was noted just before the directory came back.
    for (int tick = 11; tick <= 20; ++tick) {
        EXPECT_EQ(statusSeen[static_cast<std::size_t>(tick)], kFileErrorStatus) << tick;
    }
    // The next save after the directory is back writes the whole recording again.
    EXPECT_EQ(linesSeen[21], 22u);
    EXPECT_EQ(Lines(target / "TY.txt").size(), 1501u);
}

// Each file of a continuous run ends with the sample that completed its recording, and the
// next recording's file starts at 0 with a reading taken in that same tick.
TEST_F(LongRecordingTest, ContinuousFilesHoldTheirLastSample) {
    // The file names carry a local time, so the zone is pinned to get the same names on every
    // machine.
    setenv("TZ", "UTC", 1);
    tzset();
    SetMeasurementDirectory(dir.string() + "/");
    SaveTime();
    time.SetDurationItem(kHalfAnHour);
    time.SetContinuous(true);
    bus->a = 0;
    time.Click();
    RunTimer(
        time, 0, [&](int tick) { bus->a = (tick + 1) % 256; }, 2 * 1500);
    ASSERT_TRUE(host.running);
    // The names differ by the length of one recording: 070809, 073809 and 080809 are half an hour
    // apart.
    const auto first = Lines(dir / "TY05032024070809.txt");
    ASSERT_EQ(first.size(), 1501u);
    EXPECT_EQ(first.front(), "0,00\t0,00\t");
    EXPECT_EQ(first.back(), "1800,00\t4,31\t"); // A = 1500 % 256 = 220
    const auto second = Lines(dir / "TY05032024073809.txt");
    ASSERT_EQ(second.size(), 1501u);
    // Tick 1500 also supplied the last line of the first file, so A is still 220 and both lines
    // show 4,31.
    EXPECT_EQ(second.front(), "0,00\t4,31\t");
    EXPECT_EQ(second.back(), "1800,00\t3,61\t"); // A = 3000 % 256 = 184
    // Tick 3000 completed the second recording and opened a third, which holds only its first
    // sample.
    EXPECT_EQ(Lines(dir / "TY05032024080809.txt").size(), 1u);
}

} // namespace
} // namespace recorders_test
