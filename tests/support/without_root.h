#pragma once
// Write protection means nothing to root: a test run by root builds the situation as root and
// then acts with the rights of "nobody" while this lives. Anyone else acts as themselves.
#include <gtest/gtest.h>
#include <pwd.h>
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
