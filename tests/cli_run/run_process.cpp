/*
 * Starts a program through posix_spawn with its standard output and error redirected into two
 * pipes, and returns what it wrote with its exit code. The parent closes its copies of the write
 * ends, drains both pipes, then reaps the child. If a pipe or the spawn fails, the caller gets the
 * default result with exit code -1.
 */
#include "run_process.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace test {
namespace {

std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            // An interrupted read is retried; any other error ends the loop like end of file and
            // keeps the bytes read so far.
            return bytes;
        }
    }
}

} // namespace

ProcessResult RunProcess(const std::string& executable, const std::vector<std::string>& args,
                         const std::string& workingDirectory) {
    ProcessResult result;
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    std::vector<std::string> argv = {executable};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on descriptors 1 and 2, so the child keeps these while the pipe
    // originals close.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, executable.c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // ReadAll would never see end of file while the parent still held a write end.
    close(out[1]);
    close(err[1]);
    if (spawned == 0) {
        // Both pipes at once, so that neither can fill up and stall the child.
        std::thread errReader([&] { result.err = ReadAll(err[0]); });
        result.out = ReadAll(out[0]);
        errReader.join();
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    }
    close(out[0]);
    close(err[0]);
    return result;
}

} // namespace test
