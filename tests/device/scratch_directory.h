/*
 * Gives a test a directory tree of its own: the constructor clears and creates it, Path() hands it
 * out, and the destructor deletes it with its contents.
 */
#pragma once
// A fresh directory under the temporary directory for one test, removed afterwards.
#include <filesystem>
#include <string>
#include <unistd.h>

class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& purpose)
        : path_(std::filesystem::temp_directory_path() /
                ("trovela-" + purpose + "-" + std::to_string(getpid()))) {
        // Process ids repeat, so a run that ended without its destructor may have left this name
        // behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path_); }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
