/*
 * Starts an executable with its output captured and collects the result. The constructor spawns
 * the child and starts one reader thread for each stream, which append to out_ and err_ until the
 * stream ends. AwaitErr watches err_ under errLock_ while the child runs; Finish joins the
 * readers, reaps the child and closes the descriptors, in that order.
 */
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test {
namespace {

// Until end of file, or EIO from a pseudo-terminal whose child side has closed; each piece
// goes to take as it comes.
template <typename Take>
void ReadAll(int fd, Take take) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            take(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            // Only an interrupted read is repeated. Zero is tested first, since errno says nothing
            // at end of file.
            return;
        }
    }
}

} // namespace

ChildProcess::ChildProcess(const std::string& executable, const std::vector<std::string>& args,
                           const std::string& workingDirectory, bool stderrOnTerminal) {
    int out[2];
    int err[2] = {-1, -1};
    if (pipe2(out, O_CLOEXEC) != 0) return;
    const bool errOpen = stderrOnTerminal
                             ? openpty(&err[0], &err[1], nullptr, nullptr, nullptr) == 0
                             : pipe2(err, O_CLOEXEC) == 0;
    if (!errOpen) {
        close(out[0]);
        close(out[1]);
        return;
    }
    fcntl(err[0], F_SETFD, FD_CLOEXEC);
    fcntl(err[1], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> argv = {executable};
    argv.insert(argv.end(), args.begin(), args.end());
    // Taken only once argv is complete, because a growing vector would move the strings and leave
    // these pointers dangling.
    std::vector<char*> pointers;
    for (std::string& a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The child changes directory before it executes, so a relative executable path is looked up
    // from workingDirectory.
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    if (posix_spawn(&pid_, executable.c_str(), &actions, nullptr, pointers.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copies of the write ends left open, the readers would never see the end
    // and Finish would hang.
    close(out[1]);
    close(err[1]);
    outRead_ = out[0];
    errRead_ = err[0];
    // Both at once, so that neither can fill up and stall the child.
    outReader_ = std::thread([this] {
        // Needs no lock: out_ belongs to this thread until Finish has joined it.
        ReadAll(outRead_, [this](const char* bytes, std::size_t n) { out_.append(bytes, n); });
    });
    errReader_ = std::thread([this] {
        ReadAll(errRead_, [this](const char* bytes, std::size_t n) {
            const std::lock_guard lock(errLock_);
            err_.append(bytes, n);
            errGrew_.notify_all();
        });
        const std::lock_guard lock(errLock_);
        errClosed_ = true;
        errGrew_.notify_all();
    });
}

// The kill comes first, as Finish would otherwise wait for a child that runs on. After an earlier
// Finish pid_ is -1 and nothing is signalled.
ChildProcess::~ChildProcess() {
    if (pid_ > 0) kill(pid_, SIGKILL);
    Finish();
}

// The guard matters: kill with -1 would signal every process this one may reach.
void ChildProcess::Interrupt(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
}

bool ChildProcess::AwaitErr(const std::string& text) {
    std::unique_lock lock(errLock_);
    errGrew_.wait(lock, [&] { return errClosed_ || err_.find(text) != std::string::npos; });
    // Searched again because the wait also ends on closing, and the text may have come just before
    // that.
    return err_.find(text) != std::string::npos;
}

// Joining first makes out_ and err_ complete and readable without the lock. A second call returns
// the same text but exitCode -1, since the status can be reaped only once.
ProcessResult ChildProcess::Finish() {
    ProcessResult result;
    if (outReader_.joinable()) outReader_.join();
    if (errReader_.joinable()) errReader_.join();
    if (pid_ > 0) {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        pid_ = -1;
    }
    for (int* fd : {&outRead_, &errRead_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    result.out = out_;
    result.err = err_;
    return result;
}

ProcessResult RunProcess(const std::string& executable, const std::vector<std::string>& args,
                         const std::string& workingDirectory) {
    ChildProcess process(executable, args, workingDirectory);
    return process.Finish();
}

} // namespace test
