#include "program_file.h"

#include "device/file_error_text.h"
#include "device/safe_file.h"
#include "editor/text_encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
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

// A pipe, a device or a socket is not read as a program.
int KindError(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return 0;
    return S_ISDIR(st.st_mode) ? EISDIR : device::kNotAnOrdinaryFile;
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

bool ParseProgramFile(std::string_view bytes, std::vector<std::string>& program,
                      bool* windows1252) {
    if (!BeginsWithHeader(bytes)) return false;
    const bool legacy = !IsValidUtf8(bytes);
    const std::string converted = legacy ? Windows1252ToUtf8(bytes) : std::string();
    std::vector<std::string> lines = SplitFileLines(legacy ? std::string_view(converted) : bytes);
    const auto first = std::find(lines.begin(), lines.end(), "PROGRAMM");
    if (first == lines.end()) return false;
    lines.erase(lines.begin(), first);
    program = std::move(lines);
    if (windows1252) *windows1252 = legacy;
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

bool LoadProgramFile(const std::string& path, std::vector<std::string>& program, std::string& error,
                     bool* windows1252) {
    error.clear();
    // A pipe or a device is refused before it is opened, so that opening neither waits for a
    // writer nor touches a port; the second look after opening catches a file swapped in between.
    struct stat st {};
    int err = ::stat(path.c_str(), &st) == 0 ? KindError(st) : errno;
    const int fd = err == 0 ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
    if (err == 0 && fd < 0) err = errno;
    if (err == 0) err = ::fstat(fd, &st) == 0 ? KindError(st) : errno;
    std::string bytes;
    if (err == 0 && !ReadAll(fd, bytes)) err = errno;
    if (fd >= 0) ::close(fd);
    if (err == 0) return ParseProgramFile(bytes, program, windows1252);
    error = device::FileErrorMessage(path, err);
    return false;
}

bool SaveProgramFile(const std::string& path, const std::vector<std::string>& program,
                     std::string& error) {
    const int err = device::SaveFileSafely(path, ProgramFileText(program));
    error = err == 0 ? std::string() : device::FileErrorMessage(path, err);
    return err == 0;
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
