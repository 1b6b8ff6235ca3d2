#include "measurement_file.h"

#include "measurement_settings.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace recorders {
namespace {

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A name of our own beside the target: same directory, so the rename stays on one file system.
int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    const auto slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = directory + "." + leaf + ".tmp-" + std::to_string(getpid()) + "-" +
                    std::to_string(counter++);
        // 0666 like any new file, narrowed by the user's umask.
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

bool ReplaceFileAtomically(const std::string& path, std::string_view content) {
    std::string temporary;
    const int fd = CreateTemporaryBeside(path, temporary);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, content) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

SaveOutcome SaveToMeasurementDirectory(const std::string& fileName, std::string_view text) {
    const std::string& directory = MeasurementDirectory();
    if (directory.empty()) return SaveOutcome::NoDirectory;
    return ReplaceFileAtomically(directory + fileName, text) ? SaveOutcome::Saved
                                                             : SaveOutcome::Failed;
}

void SaveExport(const ExportCells& cells, const std::string& fileName, RecorderHost& host) {
    if (cells.empty()) return;
    if (SaveToMeasurementDirectory(fileName, ExportText(cells)) == SaveOutcome::Failed) {
        host.ShowStatus(kFileErrorStatus);
    }
}

} // namespace recorders
