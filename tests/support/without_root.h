#pragma once
// Write protection means nothing to root: a test run by root builds the situation as root and
// then acts with the rights of "nobody" while this lives. Anyone else acts as themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <pwd.h>
#include <string>
#include <unistd.h>

class WithoutRoot {
public:
    WithoutRoot() {
        if (::geteuid() != 0) return;
        const passwd* nobody = ::getpwnam("nobody");
        switched_ = nobody != nullptr && ::seteuid(nobody->pw_uid) == 0;
        EXPECT_TRUE(switched_) << "cannot act as nobody";
    }
    ~WithoutRoot() {
        if (switched_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    WithoutRoot(const WithoutRoot&) = delete;
    WithoutRoot& operator=(const WithoutRoot&) = delete;

    // The user the test acts as: a file of this owner is the user's own.
    static uid_t Nobody() {
        const passwd* nobody = ::getpwnam("nobody");
        return nobody ? nobody->pw_uid : 65534;
    }

private:
    bool switched_ = false;
};

// A copy of an executable that "nobody" may run: a build tree inside a folder that only its
// owner may enter (a clone in a fresh mktemp folder, say) is out of nobody's reach. The copy
// lives in a folder of its own, removed when the test program ends.
inline std::string RunnableByNobody(const std::string& executable) {
    namespace fs = std::filesystem;
    struct Folder {
        fs::path path = fs::temp_directory_path() / ("trovela-bin-" + std::to_string(getpid()));
        Folder() {
            fs::remove_all(path);
            fs::create_directories(path);
            fs::permissions(path, fs::perms(0755));
        }
        ~Folder() { fs::remove_all(path); }
    };
    static const Folder folder;
    const fs::path copy = folder.path / fs::path(executable).filename();
    if (!fs::exists(copy)) {
        fs::copy_file(executable, copy);
        fs::permissions(copy, fs::perms(0755));
    }
    return copy.string();
}
