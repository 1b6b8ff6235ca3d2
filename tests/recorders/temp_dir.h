/*
 * Creates a uniquely named directory under the system's temporary path and deletes it with the
 * object, so tests that write files do not meet each other's output. Read returns a file's bytes
 * unchanged, and an empty string when it cannot be opened.
 */
#pragma once
// A fresh directory per test, removed with everything in it afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace recorders_test {

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trovela-recorders-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer itself, so the pattern holds the real
        // name afterwards.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        EXPECT_FALSE(path_.empty());
    }
    ~TempDir() {
        // With an error code remove_all reports failure without a filesystem_error, which must not
        // leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename());
        }
        return names;
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

private:
    std::filesystem::path path_;
};

} // namespace recorders_test
