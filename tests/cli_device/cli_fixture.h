#pragma once
// The built trovela executable run as a user runs it, in a scratch directory that may hold a
// trovela.ini, beside a pseudo-terminal peer that plays the interface.
#include "../device/scratch_directory.h"
#include "pty_peer/pty_peer.h"
#include "without_root.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr uid_t kNobody = 65534;

// What every command says of a port where no interface answers.
inline std::string NothingAnswers(const std::string& port) {
    return " Keine Verbindung: an " + port +
           " antwortet kein Interface. Ist die Trovela-Firmware aufgespielt? Einrichten mit "
           "„trovela --upload " +
           port + "“.";
}

class CliDeviceTest : public testing::Test {
protected:
    // Starts trovela with args in the scratch directory, as the user nobody when asked (the
    // test then runs as root); Finish waits for it.
    pid_t Start(std::vector<std::string> args, bool asNobody = false) const {
        args.insert(args.begin(),
                    asNobody ? RunnableByNobody(TROVELA_EXECUTABLE) : TROVELA_EXECUTABLE);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string outPath = (dir / "stdout").string();
        const std::string errPath = (dir / "stderr").string();
        const std::string cwd = dir.string();

        const pid_t child = fork();
        if (child == 0) {
            // Only async-signal-safe calls between fork and exec: the peer thread runs.
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(127);
            dup2(out, 1);
            dup2(err, 2);
            if (asNobody &&
                (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
                _exit(126);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return child;
    }

    Outcome Finish(pid_t child) const {
        Outcome outcome;
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
            outcome.exitCode = WEXITSTATUS(status);
        outcome.out = Slurp(dir / "stdout");
        outcome.err = Slurp(dir / "stderr");
        return outcome;
    }

    Outcome Run(std::vector<std::string> args, bool asNobody = false) const {
        return Finish(Start(std::move(args), asNobody));
    }

    void WriteIni(const std::string& text) const { std::ofstream(dir / "trovela.ini") << text; }

    ScratchDirectory scratch{"cli"};
    const std::filesystem::path dir = scratch.Path();
    pty_peer::PtyPeer peer;
};
