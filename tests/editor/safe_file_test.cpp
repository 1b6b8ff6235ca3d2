#include "device/file_error_text.h"
#include "device/safe_file.h"
#include "temp_dir.h"
#include "without_root.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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

// The special bits too: a shared folder's script that runs set-group-id stays so.
TEST_F(SafeFileTest, AReplacedFileKeepsItsSpecialModeBits) {
    for (const mode_t mode : {04755u, 02750u, 01640u, 07700u}) {
        const std::string path = dir.File("lauf.sh");
        TempDir::Write(path, "alt\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(Stat(path).st_mode & 07777, mode);
        EXPECT_EQ(device::SaveFileSafely(path, "neu\n"), 0);
        EXPECT_EQ(Stat(path).st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(TempDir::Read(path), "neu\n");
    }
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
// writable file in a folder that takes no new file is written where it is, its longer old
// content cut to the new one.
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
            TempDir::Write(path, c.result == 0 ? "alter, längerer Inhalt\n" : "alt\n");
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

// Only an ordinary file is replaced. A FIFO or a character device is written to as a stream and
// stays what it is; a directory or a socket is refused; a link stays a link. Looking first
// (CheckSaveable) says the same without touching anything.
TEST_F(SafeFileTest, OnlyOrdinaryFilesAreReplacedOthersAreStreamsOrRefused) {
    // As root the devices are nodes of our own, so a save that replaced them harms nothing else.
    const bool root = ::geteuid() == 0;
    const std::string full = root ? dir.File("voll") : "/dev/full";
    const std::string null = root ? dir.File("null") : "/dev/null";
    if (root) {
        ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
        ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    const std::string fifo = dir.File("rohr");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = dir.File("sock");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string file = dir.File("TY.txt");
    TempDir::Write(file, "alt\n");
    const auto link = [&](const std::string& name, const std::string& to) {
        EXPECT_EQ(::symlink(to.c_str(), dir.File(name).c_str()), 0);
        return dir.File(name);
    };

    struct Case {
        const char* name;
        std::string path;
        int result;
        mode_t type; // of what the path names afterwards, links followed
    };
    const Case cases[] = {
        {"null device", null, 0, S_IFCHR},
        {"full device through a link", link("zu-voll", full), ENOSPC, S_IFCHR},
        {"directory", dir.File("."), EISDIR, S_IFDIR},
        {"socket", socketPath, device::kNotAnOrdinaryFile, S_IFSOCK},
        {"link to nothing", link("ins-leere", dir.File("fehlt")), ENOENT, 0},
        {"link to a file", link("zur-datei", file), 0, S_IFREG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct stat before {};
        ::lstat(c.path.c_str(), &before);
        // Some faults only a write shows: /dev/full takes its opening.
        EXPECT_EQ(device::CheckSaveable(c.path), c.result == ENOSPC ? 0 : c.result);
        EXPECT_EQ(device::SaveFileSafely(c.path, "neu\n"), c.result);
        struct stat after {};
        ASSERT_EQ(::lstat(c.path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT) << "the link is kept";
        struct stat target {};
        EXPECT_EQ(::stat(c.path.c_str(), &target) == 0 ? target.st_mode & S_IFMT : 0, c.type);
    }
    EXPECT_EQ(TempDir::Read(file), "neu\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("fehlt")));

    // A FIFO hands the content to its reader, who is there already.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(device::CheckSaveable(fifo), 0);
    EXPECT_EQ(device::SaveFileSafely(fifo, "0,00\t1,00\n"), 0);
    char read[64] = {};
    EXPECT_EQ(::read(reader, read, sizeof read), 10);
    EXPECT_STREQ(read, "0,00\t1,00\n");
    ::close(reader);
    EXPECT_TRUE(S_ISFIFO(Stat(fifo).st_mode));
    ::close(sock);
}

// "--out /dev/stdout >> nacht.log": a name of one of our own descriptors is written where the
// descriptor stands, so what the log held before and gets after stays; the file is not replaced.
TEST_F(SafeFileTest, OurOwnDescriptorsAreWrittenWhereTheyStand) {
    const std::string log = dir.File("nacht.log");
    TempDir::Write(log, "davor\n");
    const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appending, 0);
    const ino_t inode = Stat(log).st_ino;
    for (const std::string& name :
         {"/dev/fd/" + std::to_string(appending), "/proc/self/fd/" + std::to_string(appending)}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(device::CheckSaveable(name), 0);
        EXPECT_TRUE(device::SavesAsStream(name));
        EXPECT_EQ(device::SaveFileSafely(name, "Messung\n"), 0);
    }
    ASSERT_EQ(::write(appending, "danach\n", 7), 7);
    EXPECT_EQ(TempDir::Read(log), "davor\nMessung\nMessung\ndanach\n");
    EXPECT_EQ(Stat(log).st_ino, inode);
    ::close(appending);

    const int reading = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reading, 0);
    EXPECT_EQ(device::SaveFileSafely("/dev/fd/" + std::to_string(reading), "x"), EBADF);
    ::close(reading);
    EXPECT_EQ(TempDir::Read(log), "davor\nMessung\nMessung\ndanach\n");
}

// Looking whether a file can be saved leaves an old file as it is, and names what is in the way.
TEST_F(SafeFileTest, CheckingLeavesTheOldFileAndNamesTheReason) {
    const std::string path = dir.File("TY.txt");
    TempDir::Write(path, "alt\n");
    const struct stat before = Stat(path);
    EXPECT_EQ(device::CheckSaveable(path), 0);
    EXPECT_EQ(device::CheckSaveable(dir.File("neu.txt")), 0);
    EXPECT_EQ(device::CheckSaveable(dir.File("fehlt/neu.txt")), ENOENT);
    EXPECT_EQ(device::CheckSaveable(path + "/neu.txt"), ENOTDIR);
    const struct stat after = Stat(path);
    EXPECT_EQ(TempDir::Read(path), "alt\n");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(Entries(), Names{"TY.txt"});
    {
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        const WithoutRoot user;
        EXPECT_EQ(device::CheckSaveable(path), EACCES);
    }
}

// A small file system that is full, in a mount namespace of a child of its own, so that nothing
// outside sees the mount. The body's text is empty when all went well, else what went wrong.
std::string OnFullTmpfs(const std::string& mountPoint,
                        const std::function<std::string(const std::string&)>& body) {
    int report[2];
    if (::pipe(report) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        std::string result;
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0) {
            result = std::string("no private tmpfs: ") + std::strerror(errno);
        } else {
            result = body(mountPoint);
        }
        if (::write(report[1], result.data(), result.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(report[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "child died: " + result;
}

// Fills the file system of folder up to its last byte.
void FillUp(const std::string& folder) {
    const int fd = ::open((folder + "/füllung").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

std::string Check(bool ok, const std::string& what) {
    return ok ? "" : what + "; ";
}

// On a full disk the old file stays whole, whether it is replaced or written in place: the
// space for the new content is taken before anything of the old is overwritten. A shorter new
// content fits in place all the same.
TEST_F(SafeFileTest, AFullDiskLeavesTheOldFileWhole) {
    if (::geteuid() != 0) GTEST_SKIP() << "a private mount needs root";
    const std::string mountPoint = dir.File("klein");
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0); // for the user without rights
    const std::string result = OnFullTmpfs(mountPoint, [](const std::string& folder) {
        const std::string replaced = folder + "/TY.txt";
        const std::string inPlace = folder + "/fest/XY.txt";
        const std::string old(8192, 'a');
        TempDir::Write(replaced, old);
        ::mkdir((folder + "/fest").c_str(), 0777);
        TempDir::Write(inPlace, old);
        ::chmod(inPlace.c_str(), 0666);
        FillUp(folder);
        std::string failures;
        const int replacedResult = device::SaveFileSafely(replaced, std::string(20000, 'b'));
        failures += Check(replacedResult == ENOSPC, "replace: " + std::to_string(replacedResult));
        failures += Check(TempDir::Read(replaced) == old, "replaced file changed");
        ::chmod((folder + "/fest").c_str(), 0555);
        const WithoutRoot user;
        const int grown = device::SaveFileSafely(inPlace, std::string(16384, 'b'));
        failures += Check(grown == ENOSPC, "in place: " + std::to_string(grown));
        failures += Check(TempDir::Read(inPlace) == old, "file written in place changed");
        const int shrunk = device::SaveFileSafely(inPlace, "kurz\n");
        failures += Check(shrunk == 0, "shorter in place: " + std::to_string(shrunk));
        failures += Check(TempDir::Read(inPlace) == "kurz\n", "old tail left");
        return failures;
    });
    EXPECT_EQ(result, "");
}

} // namespace
