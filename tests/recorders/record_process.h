#pragma once
// The trovela executable as a child process: stdout on a pipe, stderr on a pipe or on a
// pseudo-terminal (to be a terminal for the child), and a way to press Ctrl+C.
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace recorders_test {

struct Finished {
    int exitCode = -1; // -1 when it did not start or did not exit normally
    std::string out;
    std::string err;
};

class RecordProcess {
public:
    RecordProcess(const std::vector<std::string>& args, const std::string& workingDirectory,
                  bool stderrOnTerminal = false);
    ~RecordProcess();
    RecordProcess(const RecordProcess&) = delete;
    RecordProcess& operator=(const RecordProcess&) = delete;

    // SIGINT, as the terminal sends it for Ctrl+C.
    void Interrupt() const;
    // Waits for the end and collects everything it wrote.
    Finished Finish();

private:
    pid_t pid_ = -1;
    int outRead_ = -1;
    int errRead_ = -1;
    std::string out_;
    std::string err_;
    std::thread outReader_;
    std::thread errReader_;
};

// trovela --record with these arguments in that directory, to its end.
Finished RunRecord(const std::vector<std::string>& args, const std::string& workingDirectory);

} // namespace recorders_test
