#pragma once
// Runs body while descriptor 0 is closed, as in a program started with "<&-", and returns what
// body returns; descriptor 0 is as before afterwards. It runs in this process, not in a forked
// child: a child forked while the peer's thread runs inherits the locks that thread held (the
// sanitizer's allocator among them) and may wait on them forever.
#include <fcntl.h>
#include <functional>
#include <unistd.h>

inline int WithoutStdin(const std::function<int()>& body) {
    const int saved = fcntl(0, F_DUPFD_CLOEXEC, 3);
    close(0);
    const int result = body();
    if (saved >= 0) {
        dup2(saved, 0);
        close(saved);
    } else {
        close(0);
    }
    return result;
}
