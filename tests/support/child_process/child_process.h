#pragma once
// An executable as a child process in a working directory: stdout on a pipe, stderr on a pipe
// or on a pseudo-terminal (to be a terminal for the child), and a way to press Ctrl+C.
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace test {

struct ProcessResult {
    int exitCode = -1; // -1 when it did not start or did not exit normally
    std::string out;
    std::string err;
};

class ChildProcess {
public:
    ChildProcess(const std::string& executable, const std::vector<std::string>& args,
                 const std::string& workingDirectory, bool stderrOnTerminal = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // SIGINT, as the terminal sends it for Ctrl+C; or another signal, SIGHUP of a closed
    // terminal say.
    void Interrupt(int signal = SIGINT) const;
    // Waits until the child has written text on stderr; false when stderr closed without it.
    bool AwaitErr(const std::string& text);
    // Waits for the end and collects everything it wrote.
    ProcessResult Finish();

private:
    pid_t pid_ = -1;
    int outRead_ = -1;
    int errRead_ = -1;
    std::string out_;
    std::string err_; // guarded by errLock_ while the reader runs
    bool errClosed_ = false;
    std::mutex errLock_;
    std::condition_variable errGrew_;
    std::thread outReader_;
    std::thread errReader_;
};

// The executable with these arguments in that directory, to its end.
ProcessResult RunProcess(const std::string& executable, const std::vector<std::string>& args,
                         const std::string& workingDirectory);

} // namespace test
