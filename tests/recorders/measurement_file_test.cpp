/*
 * Checks how an export reaches the disk. ReplaceFileAtomically is tested directly for its result,
 * file mode and behaviour on a failed write; SaveExport is tested through the measurement
 * directory setting and a FakeHost that collects the status texts. After a success or a failure
 * the tests compare the file's content and often the directory listing too, so a leftover
 * temporary file would show up.
 */
#include "fake_host.h"
#include "temp_dir.h"
#include "without_root.h"

#include "recorders/measurement_file.h"
#include "recorders/measurement_settings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace recorders_test {
namespace {

namespace fs = std::filesystem;
using namespace recorders;

class MeasurementFileTest : public ::testing::Test {
protected:
    TempDir temp;
    const fs::path& dir = temp.path();

    // The measurement directory is a setting outside the fixture, so it is reset on both sides of
    // a test to keep tests independent of each other.
    void SetUp() override { ResetMeasurementSettings(); }
    void TearDown() override { ResetMeasurementSettings(); }

    static std::string Read(const fs::path& path) { return TempDir::Read(path); }
    std::vector<std::string> Entries() const { return temp.Entries(); }
};

TEST_F(MeasurementFileTest, ReplacesTheFileAndLeavesNothingElse) {
    const auto path = (dir / "TY.txt").string();
    ASSERT_TRUE(ReplaceFileAtomically(path, "0,00\t1,00\t\n0,02\t1,00\t\n"));
    // Shorter than the first content, so a mere overwrite without truncation would leave a visible
    // tail.
    ASSERT_TRUE(ReplaceFileAtomically(path, "0,00\t2,00\t\n"));
    EXPECT_EQ(Read(path), "0,00\t2,00\t\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"TY.txt"});

    // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the file must have mode 0644; a file left with the 0600 of mkstemp would fail.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

// A full disk: the new content cannot be written completely. The previous save stays whole.
TEST_F(MeasurementFileTest, AFailedWriteKeepsThePreviousSave) {
    const auto path = (dir / "TY.txt").string();
    const std::string previous(100, 'x');
    ASSERT_TRUE(ReplaceFileAtomically(path, previous));

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Crossing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error instead, so this must come before the limit is set.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The 400 new bytes do not fit into 150. Only the soft limit is lowered, so it can be raised
    // again without privileges.
    small.rlim_cur = 150;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool replaced = ReplaceFileAtomically(path, std::string(400, 'y'));
    // Limit and handler are restored before the expectations, whose output may itself go to a
    // file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(replaced);
    EXPECT_EQ(Read(path), previous);
    EXPECT_EQ(Entries(), std::vector<std::string>{"TY.txt"});
}

TEST_F(MeasurementFileTest, SavesGoIntoTheChosenDirectoryOnly) {
    FakeHost host;
    const ExportCells cells{{"0,04", "129"}};
    SaveExport(cells, "DD.txt", host);
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(host.statuses.empty());

    // nullopt leaves the setting as it is: still empty here, and the chosen directory in the third
    // call. A chosen path gets a trailing slash.
    EXPECT_EQ(ChooseMeasurementDirectory(std::nullopt), "");
    EXPECT_EQ(ChooseMeasurementDirectory(dir.string()), dir.string() + "/");
    EXPECT_EQ(ChooseMeasurementDirectory(std::nullopt), dir.string() + "/");
    SaveExport(cells, "DD.txt", host);
    EXPECT_EQ(Read(dir / "DD.txt"), "0,04\t129\n");
    EXPECT_TRUE(host.statuses.empty());

    // An export without rows creates no file, even with a directory set.
    SaveExport({}, "XY.txt", host);
    EXPECT_FALSE(fs::exists(dir / "XY.txt"));
}

TEST_F(MeasurementFileTest, UnwritableTargetsReportAFileError) {
    FakeHost host;
    std::ofstream(dir / "plain") << "a file, not a directory";
    // One parent directory does not exist and the other is a regular file, so neither can take a
    // new file, whatever the user's rights.
    for (const auto& target : {dir / "gone", dir / "plain"}) {
        host.statuses.clear();
        SetMeasurementDirectory(target.string() + "/");
        SaveExport({{"1"}}, "TY.txt", host);
        EXPECT_EQ(host.statuses, std::vector<std::string>{" Datei-Fehler!"}) << target;
    }
}

// A teacher protects a finished measurement: the next automatic save must not replace it.
TEST_F(MeasurementFileTest, AWriteProtectedFileStaysAndReportsAFileError) {
    FakeHost host;
    std::ofstream(dir / "TY.txt") << "0,00\t1,00\t\n";
    ASSERT_EQ(chmod((dir / "TY.txt").c_str(), 0444), 0);
    // Renaming over a file needs write permission on the directory, not on the file. The mode 0444
    // alone would therefore not stop an atomic replacement, and the save has to respect it
    // explicitly.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0); // the folder itself is open to the user
    SetMeasurementDirectory(dir.string() + "/");
    {
        // Root bypasses permission bits, so the save runs within the scope of this object, which
        // ends before the results are read.
        const WithoutRoot user;
        SaveExport({{"9,99", "9,99", ""}}, "TY.txt", host);
    }
    EXPECT_EQ(host.statuses, std::vector<std::string>{" Datei-Fehler!"});
    EXPECT_EQ(Read(dir / "TY.txt"), "0,00\t1,00\t\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"TY.txt"});
}

} // namespace
} // namespace recorders_test
