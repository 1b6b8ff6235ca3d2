#include "device/safe_file.h"
#include "temp_dir.h"
#include "without_root.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

class SafeFileTest : public testing::Test {
protected:
    Names Entries() const {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static struct stat Stat(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st;
    }
    // The id of a process that has ended.
    static pid_t GonePid() {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }
    static std::string TemporaryOf(pid_t pid, int number) {
        return std::string(device::kSaveTemporaryPrefix) + std::to_string(pid) + "-" +
               std::to_string(number);
    }

    TempDir dir;
};

TEST_F(SafeFileTest, NewFilesGetTheUsualModeAndNothingElseStays) {
    const mode_t mask = ::umask(022);
    // The longest name a Linux file system takes still saves: the temporary's name is short.
    for (const std::string& name : {std::string("TY.txt"), std::string(255, 'n')}) {
        const std::string path = dir.File(name);
        EXPECT_EQ(device::SaveFileSafely(path, "0,00\t1,00\n"), 0) << name.size();
        EXPECT_EQ(TempDir::Read(path), "0,00\t1,00\n");
        EXPECT_EQ(Stat(path).st_mode & 07777, 0644u);
        EXPECT_EQ(Entries(), Names{name});
        std::filesystem::remove(path);
    }
    ::umask(mask);
}

TEST_F(SafeFileTest, AReplacedFileKeepsItsModeOwnerAndGroup) {
    const std::string path = dir.File("ampel.tvp");
    TempDir::Write(path, std::string(5000, 'x'));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), WithoutRoot::Nobody(), 65534), 0);
    }
    const struct stat before = Stat(path);

    EXPECT_EQ(device::SaveFileSafely(path, "neu\n"), 0);
    const struct stat after = Stat(path);
    EXPECT_EQ(TempDir::Read(path), "neu\n");
    EXPECT_NE(after.st_ino, before.st_ino); // replaced, not rewritten
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(Entries(), Names{"ampel.tvp"});
}

// What a user without special rights meets in folders of others: a protected file stays, a
// writable file in a folder that takes no new file is written where it is.
TEST_F(SafeFileTest, RightsDecideBetweenReplacingWritingInPlaceAndRefusing) {
    struct Case {
        const char* name;
        mode_t fileMode; // 0: no old file
        mode_t dirMode;
        int result;
        const char* content; // of the file afterwards, nullptr: none
    };
    const Case cases[] = {
        {"protected file", 0444, 0777, EACCES, "alt\n"},
        {"writable file, closed folder", 0666, 0555, 0, "neu\n"},
        {"protected file, closed folder", 0444, 0555, EACCES, "alt\n"},
        {"new file, closed folder", 0, 0555, EACCES, nullptr},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("TY.txt");
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
        std::filesystem::remove(path);
        if (c.fileMode != 0) {
            TempDir::Write(path, "alt\n");
            ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
        }
        ASSERT_EQ(::chmod(dir.Path().c_str(), c.dirMode), 0);
        {
            const WithoutRoot user;
            EXPECT_EQ(device::SaveFileSafely(path, "neu\n"), c.result) << c.name;
        }
        if (c.content) {
            EXPECT_EQ(TempDir::Read(path), c.content) << c.name;
            EXPECT_EQ(Stat(path).st_mode & 07777, c.fileMode) << c.name;
            EXPECT_EQ(Entries(), Names{"TY.txt"}) << c.name;
        } else {
            EXPECT_EQ(Entries(), Names{}) << c.name;
        }
    }
}

// A save killed half-way (here by the file size limit, as a full disk or a power cut would stop
// it) leaves the old file whole and a temporary that the next save takes away.
TEST_F(SafeFileTest, TheNextSaveRemovesWhatAKilledSaveLeft) {
    const std::string path = dir.File("XY.txt");
    ASSERT_EQ(device::SaveFileSafely(path, "alt\n"), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        const rlimit small{100, 100};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        device::SaveFileSafely(path, std::string(100000, 'y'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(TempDir::Read(path), "alt\n");
    const Names left = Entries();
    ASSERT_EQ(left.size(), 2u);
    const std::string ofTheChild =
        std::string(device::kSaveTemporaryPrefix) + std::to_string(child) + "-";
    EXPECT_TRUE(left[0].starts_with(ofTheChild)) << left[0];

    EXPECT_EQ(device::SaveFileSafely(dir.File("TY.txt"), "neu\n"), 0);
    EXPECT_EQ(Entries(), (Names{"TY.txt", "XY.txt"}));
}

TEST_F(SafeFileTest, OnlyOurOwnLeftoversOfEndedProcessesAreRemoved) {
    const pid_t gone = GonePid();
    Names kept = {TemporaryOf(1, 0), // a save of a process that still runs
                  TemporaryOf(gone, 3) + ".txt",
                  TemporaryOf(gone, 3) + "-",
                  "." + TemporaryOf(gone, 3),
                  std::string(device::kSaveTemporaryPrefix) + "x-1",
                  "TY.txt"};
    if (::geteuid() == 0) {
        // Another user's leftover in a shared folder is theirs to clear.
        const std::string theirs = TemporaryOf(gone, 4);
        TempDir::Write(dir.File(theirs), "");
        ASSERT_EQ(::chown(dir.File(theirs).c_str(), WithoutRoot::Nobody(), 65534), 0);
        kept.push_back(theirs);
    }
    for (const std::string& name : kept)
        TempDir::Write(dir.File(name), "");
    TempDir::Write(dir.File(TemporaryOf(gone, 5)), "halb");
    ASSERT_EQ(::mkdir(dir.File(TemporaryOf(gone, 6)).c_str(), 0700), 0);
    kept.push_back(TemporaryOf(gone, 6));

    EXPECT_EQ(device::SaveFileSafely(dir.File("TY.txt"), "neu\n"), 0);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Entries(), kept);
}

} // namespace
