/*
 * Looks for the example programs beside the running program first and in the source tree second,
 * and returns empty text when neither folder exists.
 */
#include "examples_folder.h"

#include <filesystem>
#include <system_error>

namespace editor {

namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& path) {
    // With an error code passed in, a missing or unreadable path counts as no folder instead of
    // throwing.
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

std::string ExecutableFolder() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

} // namespace

std::string ExamplesFolderFor(const std::string& executableFolder,
                              const std::string& sourceExamples) {
    if (!executableFolder.empty()) {
        // The ".." is resolved as text, without asking the disk: "/usr/bin" gives
        // "/usr/share/trovela/examples".
        const fs::path installed =
            (fs::path(executableFolder) / ".." / "share" / "trovela" / "examples")
                .lexically_normal();
        if (IsFolder(installed)) return installed.string();
    }
    if (!sourceExamples.empty() && IsFolder(sourceExamples)) return sourceExamples;
    return {};
}

std::string ExamplesFolder() {
    return ExamplesFolderFor(ExecutableFolder(), TROVELA_SOURCE_EXAMPLES);
}

} // namespace editor
