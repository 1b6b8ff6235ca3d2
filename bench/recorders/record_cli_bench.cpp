// trovela --record TY on " 10 Sekunden" (20 ms, 501 planned samples) in real time on the
// simulation, as a script on a lab PC or a Raspberry Pi runs it: samples stored, the gaps
// between them as exported, time from start to exit, and the process's CPU time and memory.
// Prints a Markdown table, one row per run.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The defaults are what a run reports when the program could not be started: exit code -1 and zero
// times.
struct Run {
    int exitCode = -1;
    double wallMs = 0;
    double cpuMs = 0;
    long maxRssKb = 0;
    std::string text;
};

Run RecordOnce(const std::string& directory) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts. The bus path is meant not to exist, which leaves the program to its
    // simulation.
    std::ofstream(directory + "/trovela.ini") << "[Hard]\ni2cBUS=/nonexistent/i2c-bus\n";
    std::vector<std::string> argv = {TROVELA_BINARY,    "--record", "TY",    "--channel",
                                     "A und B-Eingang", "--out",    "ty.txt"};
    std::vector<char*> pointers;
    for (std::string& a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child changes into the directory before it executes, so the relative ty.txt lands there
    // while this process stays where it is. A relative TROVELA_BINARY would also be looked up from
    // there.
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, TROVELA_BINARY, &actions, nullptr, pointers.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        // wait4 reports the usage of this one child, not a sum over all runs; a signal can
        // interrupt the wait, so it is repeated.
        while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        run.wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        // An end by a signal has no exit status and is shown as -1 too.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
        run.maxRssKb = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(directory + "/ty.txt");
    std::stringstream content;
    content << in.rdbuf();
    run.text = content.str();
    return run;
}

// The first cell of every line, in hundredths of a second as exported.
std::vector<long> Times(const std::string& text) {
    // "1,20" becomes 1 * 100 + 20 = 120; whole hundredths keep the gaps exact as map keys. The
    // part after the comma must have two digits, and stol throws on a cell that is not a number.
    std::vector<long> times;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::string cell = line.substr(0, line.find('\t'));
        const auto comma = cell.find(',');
        times.push_back(std::stol(cell.substr(0, comma)) * 100 + std::stol(cell.substr(comma + 1)));
    }
    return times;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    // An array and not a pointer to a literal, as mkdtemp writes the final name into it.
    char pattern[] = "/tmp/trovela-record-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    std::printf("| run | exit | samples (plan 501) | first / last time | gaps as exported (s) "
                "| start to exit | CPU | max RSS |\n|---|---|---|---|---|---|---|---|\n");
    for (int i = 1; i <= runs; ++i) {
        const Run run = RecordOnce(pattern);
        const std::vector<long> times = Times(run.text);
        // Counts how often each gap occurs, sorted by length: times 0, 2, 4, 7 give "2 × 0,02, 1 ×
        // 0,03".
        std::map<long, int> gaps;
        for (std::size_t k = 1; k < times.size(); ++k)
            ++gaps[times[k] - times[k - 1]];
        std::string gapText;
        for (const auto& [gap, count] : gaps) {
            char part[48];
            std::snprintf(part, sizeof part, "%s%d × 0,%02ld", gapText.empty() ? "" : ", ", count,
                          gap);
            gapText += part;
        }
        // 10 s at 20 ms plus the sample at 0 makes the planned 501. An export without lines shows
        // 0.00 for both times, as front() and back() need an element.
        std::printf(
            "| %d | %d | %zu (%.1f %%) | %.2f / %.2f s | %s | %.0f ms | %.0f ms | %ld KB |\n", i,
            run.exitCode, times.size(), 100.0 * static_cast<double>(times.size()) / 501,
            times.empty() ? 0.0 : times.front() / 100.0, times.empty() ? 0.0 : times.back() / 100.0,
            gapText.c_str(), run.wallMs, run.cpuMs, run.maxRssKb);
    }
    // rmdir removes only an empty directory, so both files go first.
    std::remove((std::string(pattern) + "/ty.txt").c_str());
    std::remove((std::string(pattern) + "/trovela.ini").c_str());
    rmdir(pattern);
    return 0;
}
