#include "program_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace editor {

namespace {

constexpr std::array<std::string_view, 9> kHeader = {
    "[DoIt]",  "Datei=",       "Datum=",        "Klasse=", "Info=",
    "Delay=0", "Version=1.10", "Autor=Holmvik", "Line=10",
};

// A file whose first bytes do not begin the header is refused before the rest is read, so
// dropping a large foreign file costs nothing.
constexpr std::size_t kHeaderProbe = 256;

std::string SystemError(const std::string& path, int err) {
    return path + ": " + std::strerror(err);
}

bool BeginsWithHeader(std::string_view bytes) {
    return bytes.starts_with("[Do");
}

// Reads the whole file; false with errno set on failure.
bool ReadAll(int fd, std::string& out) {
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        out.append(buffer.data(), static_cast<std::size_t>(got));
        if (out.size() < kHeaderProbe) continue;
        if (!BeginsWithHeader(out)) return true; // no program: the rest is not needed
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// Saving through a symbolic link replaces the file it points to, not the link.
std::string ResolvedTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::array<char, PATH_MAX> resolved{};
    if (::realpath(path.c_str(), resolved.data()) == nullptr) return path;
    return resolved.data();
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a new file gets from open(): 0666 less the umask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes, flushes and closes the temporary file; 0 or the errno of the call that failed.
int FillTemporary(int fd, std::string_view bytes, mode_t mode) {
    int err = 0;
    if (!WriteAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

void SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::vector<std::string> SplitFileLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r') continue;
        lines.emplace_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

bool ParseProgramFile(std::string_view bytes, std::vector<std::string>& program) {
    if (!BeginsWithHeader(bytes)) return false;
    std::vector<std::string> lines = SplitFileLines(bytes);
    const auto first = std::find(lines.begin(), lines.end(), "PROGRAMM");
    if (first == lines.end()) return false;
    lines.erase(lines.begin(), first);
    program = std::move(lines);
    return true;
}

std::string ProgramFileText(const std::vector<std::string>& program) {
    std::string text;
    for (std::string_view line : kHeader) {
        text += line;
        text += '\n';
    }
    for (const std::string& line : program) {
        text += line;
        text += '\n';
    }
    return text;
}

bool LoadProgramFile(const std::string& path, std::vector<std::string>& program,
                     std::string& error) {
    error.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError(path, errno);
        return false;
    }
    std::string bytes;
    const bool read = ReadAll(fd, bytes);
    const int readError = errno;
    ::close(fd);
    if (!read) {
        error = SystemError(path, readError);
        return false;
    }
    return ParseProgramFile(bytes, program);
}

bool SaveProgramFile(const std::string& path, const std::vector<std::string>& program,
                     std::string& error) {
    error.clear();
    const std::string target = ResolvedTarget(path);
    mode_t mode = NewFileMode();
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        // rename() would replace a write-protected file; a save must not.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            error = SystemError(path, errno);
            return false;
        }
        mode = st.st_mode & 07777;
    }
    const std::string dir = DirectoryOf(target);
    std::string temp = dir + "/." + BaseNameOf(target) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = SystemError(path, errno);
        return false;
    }
    int err = FillTemporary(fd, ProgramFileText(program), mode);
    if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        error = SystemError(path, err);
        return false;
    }
    SyncDirectory(dir);
    return true;
}

std::string WithDefaultExtension(std::string_view path, std::string_view extension) {
    std::string out(path);
    const auto slash = out.rfind('/');
    const std::string_view name =
        std::string_view(out).substr(slash == std::string::npos ? 0 : slash + 1);
    if (!name.empty() && name.find('.') == std::string_view::npos) out += extension;
    return out;
}

std::string TitleForFile(std::string_view path) {
    std::string title = "Trovela - ";
    title += path;
    return title;
}

} // namespace editor
