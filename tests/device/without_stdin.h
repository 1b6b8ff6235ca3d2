#pragma once
// Runs body in a forked child whose descriptor 0 is closed, as for a program started with
// "<&-", and returns the child's exit code (-1 when it did not exit normally). The test
// process keeps its own standard input.
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

inline int ExitCodeWithoutStdin(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        close(0);
        _exit(body());
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
