#include "safe_file.h"

#include "file_error_text.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace device {
namespace {

// Names are tried until one is free; a clash only comes from a leftover of an earlier process
// that had our process id.
constexpr int kTemporaryAttempts = 100;

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// "<prefix><pid>-<number>": the process id of the save that made it, or 0 for any other name.
pid_t CreatorOf(std::string_view name) {
    if (!name.starts_with(kSaveTemporaryPrefix)) return 0;
    name.remove_prefix(kSaveTemporaryPrefix.size());
    pid_t pid = 0;
    const auto [afterPid, pidError] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (pidError != std::errc() || pid <= 0 || afterPid == name.data() + name.size() ||
        *afterPid != '-')
        return 0;
    unsigned number = 0;
    const char* end = name.data() + name.size();
    const auto [afterNumber, numberError] = std::from_chars(afterPid + 1, end, number);
    return numberError == std::errc() && afterNumber == end ? pid : 0;
}

bool ProcessIsGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A leftover is a file of ours that a killed save did not get to rename. Saves of a process that
// still runs (maybe another window on the same folder) are left alone.
bool IsLeftover(int dir, const char* name) {
    const pid_t creator = CreatorOf(name);
    if (creator == 0 || creator == ::getpid() || !ProcessIsGone(creator)) return false;
    struct stat st {};
    return ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid();
}

void RemoveLeftovers(const std::string& directory) {
    DIR* listing = ::opendir(directory.c_str());
    if (!listing) return;
    const int dir = ::dirfd(listing);
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(listing))
        if (IsLeftover(dir, entry->d_name)) leftovers.emplace_back(entry->d_name);
    for (const std::string& name : leftovers)
        ::unlinkat(dir, name.c_str(), 0);
    ::closedir(listing);
}

// A short name of its own, so that a target name of the full 255 bytes still saves. Created with
// 0666 like any new file, so the umask and default ACLs of the directory apply.
int CreateTemporary(const std::string& directory, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = directory + "/" + std::string(kSaveTemporaryPrefix) +
                    std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The replaced file's owner and group where the user may set them (root both, a member of its
// group the group), then its mode, which a change of owner may have narrowed.
int KeepOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, -1, old.st_gid) != 0) {
        // Someone else's file: the new one is the user's own, as any file the user writes.
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

// Writes, flushes and closes the temporary file; 0 or the errno of the call that failed.
int FillTemporary(int fd, std::string_view content, const struct stat* old) {
    int err = 0;
    if (!WriteAll(fd, content)) err = errno;
    if (err == 0 && old) err = KeepOwnerAndMode(fd, *old);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

// Room for the whole content is taken first, so that a full disk fails before the old content is
// touched. File systems without preallocation go on without it.
int Reserve(int fd, std::size_t size) {
    if (size == 0 || ::fallocate(fd, 0, 0, static_cast<off_t>(size)) == 0) return 0;
    return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? errno : 0;
}

// The last resort for a writable file in a folder that takes no new file. Not atomic: a crash in
// the middle leaves a mixed file, which is why it is only taken when nothing else is allowed.
int WriteInPlace(const std::string& target, std::string_view content) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    int err = Reserve(fd, content.size());
    if (err == 0 && !WriteAll(fd, content)) err = errno;
    if (err == 0 && ::ftruncate(fd, static_cast<off_t>(content.size())) != 0) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// An ordinary file or a new one is replaced by a renamed temporary; a FIFO or a character device
// (/dev/stdout, /dev/null, a terminal) is written as a stream, since renaming over it would put
// an ordinary file in place of the device node. Everything else is refused.
enum class TargetKind { New, Ordinary, Stream };

struct Target {
    TargetKind kind = TargetKind::New;
    std::string path; // an ordinary file: the file itself, not a link to it
    struct stat old {};
    int own = -1; // a stream that is one of our own descriptors
};

// "/dev/stdout", "/dev/stderr", "/dev/fd/N", "/proc/self/fd/N": one of the process's own
// descriptors, or -1. Such a name leads through /proc to whatever the descriptor is; when that is
// a file (`>> nacht.log`), replacing it would drop what the caller wrote there before and after.
int OwnDescriptor(const std::string& path) {
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string_view digits = std::string_view(path).substr(prefix.size());
        int fd = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
        if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty()) return fd;
    }
    return -1;
}

int Examine(const std::string& path, Target& target) {
    target.path = path;
    if (const int fd = OwnDescriptor(path); fd >= 0) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0) return errno;
        if ((flags & O_ACCMODE) == O_RDONLY) return EBADF;
        target.kind = TargetKind::Stream;
        target.own = fd;
        return 0;
    }
    if (::stat(path.c_str(), &target.old) != 0) {
        if (errno != ENOENT) return errno;
        // A link that points at nothing is no place for a new file: it would be replaced.
        struct stat link {};
        return ::lstat(path.c_str(), &link) == 0 ? ENOENT : 0;
    }
    const mode_t type = target.old.st_mode & S_IFMT;
    if (type == S_IFIFO || type == S_IFCHR) {
        target.kind = TargetKind::Stream;
        return 0;
    }
    if (type == S_IFDIR) return EISDIR;
    if (type != S_IFREG) return kNotAnOrdinaryFile;
    target.kind = TargetKind::Ordinary;
    // Saving through a symbolic link replaces the file it points to; the link stays.
    std::array<char, PATH_MAX> resolved{};
    if (::realpath(path.c_str(), resolved.data()) == nullptr) return errno;
    target.path = resolved.data();
    return 0;
}

// Every write and the close are checked: /dev/full says "full" only there. A stream has no
// old content to keep and nothing to sync. One of our own descriptors is written where it
// stands, and stays open.
int WriteStream(const Target& target, std::string_view content) {
    if (target.own >= 0) return WriteAll(target.own, content) ? 0 : errno;
    const int fd = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno;
    int err = WriteAll(fd, content) ? 0 : errno;
    if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
    return err;
}

int ReplaceFile(const std::string& target, std::string_view content, const struct stat* old) {
    const std::string directory = DirectoryOf(target);
    RemoveLeftovers(directory);
    std::string temporary;
    const int fd = CreateTemporary(directory, temporary);
    if (fd < 0) {
        const int err = errno;
        const bool folderRefuses = err == EACCES || err == EPERM;
        return old && folderRefuses ? WriteInPlace(target, content) : err;
    }
    int err = FillTemporary(fd, content, old);
    if (err == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temporary.c_str());
        return err;
    }
    SyncDirectory(directory);
    return 0;
}

} // namespace

int SaveFileSafely(const std::string& path, std::string_view content) {
    Target target;
    if (const int err = Examine(path, target); err != 0) return err;
    switch (target.kind) {
    case TargetKind::Stream:
        return WriteStream(target, content);
    case TargetKind::Ordinary:
        // rename() would replace a write-protected file; a save must not.
        if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
        return ReplaceFile(target.path, content, &target.old);
    case TargetKind::New:
        return ReplaceFile(target.path, content, nullptr);
    }
    return kNotAnOrdinaryFile;
}

bool SavesAsStream(const std::string& path) {
    Target target;
    return Examine(path, target) == 0 && target.kind == TargetKind::Stream;
}

int CheckSaveable(const std::string& path) {
    Target target;
    if (const int err = Examine(path, target); err != 0) return err;
    if (target.own >= 0) return 0;
    if (target.kind != TargetKind::New)
        return ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
    // A new file needs a folder that takes it.
    const std::string directory = DirectoryOf(target.path);
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return ::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

} // namespace device
