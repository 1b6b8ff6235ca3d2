#pragma once
// Runs an executable in a working directory and collects its exit code, stdout and stderr.
#include <string>
#include <vector>

namespace test {

struct ProcessResult {
    int exitCode = -1; // -1 when it could not be started or did not exit normally
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::string& executable, const std::vector<std::string>& args,
                         const std::string& workingDirectory);

} // namespace test
