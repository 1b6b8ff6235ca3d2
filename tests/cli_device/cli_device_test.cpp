// trovela --list-ports and --connect as a user runs them, and the window where there is no
// display.
#include "cli_fixture.h"

#include "device/port_discovery.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST_F(CliDeviceTest, ListPortsPrintsOneNameALine) {
    const Outcome outcome = Run({"--list-ports"});
    EXPECT_EQ(outcome.exitCode, 0);
    std::string expected;
    for (const std::string& name : device::ParseCommaText(device::ListSerialPorts()))
        expected += name + "\n";
    EXPECT_EQ(outcome.out, expected);
    EXPECT_EQ(outcome.err, "");
}

// The name as the port list shows it, or with "/dev/" in front as a user copies it.
TEST_F(CliDeviceTest, ConnectReportsTheInterface) {
    peer.Answer(211, {0});
    peer.Answer(13, {3});
    for (const std::string& name : {peer.PortName(), "/dev/" + peer.PortName()}) {
        SCOPED_TRACE(name);
        const Outcome outcome = Run({"--connect", name});
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.out, " Hardware an " + peer.PortName() +
                                   " verhält sich wie ein Arduino mit Quintrel-Script\n");
        EXPECT_EQ(outcome.err, "");
    }
}

TEST_F(CliDeviceTest, ConnectWithoutHardwareFails) {
    const Outcome outcome = Run({"--connect", peer.PortName()});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, NothingAnswers(peer.PortName()) + "\n");
}

// A board running some other sketch that prints: no interface, and the way out is the upload.
TEST_F(CliDeviceTest, ConnectToABoardThatTalksUnaskedFailsAndNamesTheUpload) {
    std::atomic<bool> stop = false;
    std::thread sketch([this, &stop] {
        while (!stop) {
            peer.SendUnasked({'7', '\r', '\n'});
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const Outcome outcome = Run({"--connect", peer.PortName()});
    stop = true;
    sketch.join();
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, " Hardware an " + peer.PortName() +
                               " sendet von sich aus Daten: keine Trovela-Firmware? Einrichten "
                               "mit „trovela --upload " +
                               peer.PortName() + "“.\n");
}

TEST_F(CliDeviceTest, CtrlShowsTheLineAndConnectsAt19200TwoStopBits) {
    peer.AnswerOnlyAt(pty_peer::LineSettings{19200, 8, 2, false});
    peer.Answer(211, {0});
    peer.Answer(1, {10});
    const Outcome outcome = Run({"--connect", peer.PortName(), "--ctrl"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, peer.PortName() + ":19200,8,N,2\n");
    EXPECT_EQ(outcome.out,
              " Hardware an " + peer.PortName() + " verhält sich wie ein SIOS-Interface\n");
}

// The first attempt uses the settings file of the working directory, as the window does.
TEST_F(CliDeviceTest, ConnectReadsTheSettingsFile) {
    WriteIni("[Hard]\nbaudrate=19200\ndin=100\n");
    peer.AnswerOnlyAt(pty_peer::LineSettings{19200, 8, 1, false});
    peer.Answer(100, {0});
    peer.Answer(13, {2});
    const Outcome outcome = Run({"--connect", peer.PortName()});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, " Hardware an " + peer.PortName() +
                               " verhält sich wie ein DigiSpark mit Quintrel-Script\n");
    EXPECT_EQ(peer.Received().front(), 100);
}

TEST_F(CliDeviceTest, MissingPortGivesNoConnectionAndSaysWhy) {
    for (const char* name : {"ttyDoesNotExist7", "/dev/ttyDoesNotExist7"}) {
        const Outcome outcome = Run({"--connect", name});
        EXPECT_EQ(outcome.exitCode, 1) << name;
        EXPECT_EQ(outcome.out,
                  " Keine Verbindung. /dev/ttyDoesNotExist7 ist nicht (mehr) vorhanden. "
                  "Ist das Gerät angeschlossen?\n")
            << name;
    }
}

// A device that hangs up when it is asked to identify itself is no interface.
TEST_F(CliDeviceTest, HangUpDuringIdentificationIsNoConnection) {
    peer.Answer(211, {0});
    peer.VanishOn(13);
    const Outcome outcome = Run({"--connect", peer.PortName()});
    EXPECT_TRUE(peer.Vanished());
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, NothingAnswers(peer.PortName()) + "\n");
}

TEST_F(CliDeviceTest, TerminalsAndConsolesAreRefused) {
    for (const char* name : {"tty", "console", "tty0", "tty63"}) {
        const Outcome outcome = Run({"--connect", name});
        EXPECT_EQ(outcome.exitCode, 1) << name;
        EXPECT_EQ(outcome.out, std::string(" Keine Verbindung. ") + name +
                                   " ist keine serielle Schnittstelle.\n");
    }
}

// Started from a terminal, trovela must not take that terminal for an interface: no byte may
// reach it and its settings must stay as they were.
TEST_F(CliDeviceTest, TheControllingTerminalIsRefused) {
    const termios before = peer.Attributes();
    const std::string outPath = (dir / "stdout").string();
    const std::string port = peer.PortName();
    const std::string device = "/dev/" + port;
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec: the peer thread runs.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A new session's first terminal opened without O_NOCTTY becomes its controlling one.
        if (out < 0 || setsid() < 0) _exit(127);
        const int terminal = open(device.c_str(), O_RDWR);
        if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) _exit(126);
        dup2(out, 1);
        execl(TROVELA_EXECUTABLE, TROVELA_EXECUTABLE, "--connect", port.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Slurp(outPath),
              " Keine Verbindung. " + port + " ist keine serielle Schnittstelle.\n");
    EXPECT_TRUE(peer.Received().empty());
    const termios after = peer.Attributes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
}

// Started with no display at all (an SSH session, a Pi console), the window says so in German
// and ends instead of aborting, naming a command that works where it was started: the path it
// was started by, or the bare name when the PATH found it.
TEST_F(CliDeviceTest, TheWindowWithoutADisplaySaysSoAndExitsOne) {
    const std::string executable = TROVELA_EXECUTABLE;
    const std::string folder = executable.substr(0, executable.rfind('/'));
    const struct {
        std::string command, advice;
    } cases[] = {
        {"env -i '" + executable + "'", executable + " --help"},
        {"env -i PATH='" + folder + "' trovela", "trovela --help"},
    };
    for (const auto& c : cases) {
        FILE* pipe = popen((c.command + " 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(out, "Trovela: keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt). "
                       "Ohne Fenster: " +
                           c.advice + "\n");
    }
}

TEST_F(CliDeviceTest, WrongArgumentsAreAUsageError) {
    const std::vector<std::vector<std::string>> calls = {
        {"--connect"},
        {"--connect", "--ctrl"},
        {"--connect", "a", "b"},
        {"--connect", "a", "--fast"},
        {"--list-ports", "extra"},
    };
    for (const auto& call : calls) {
        const Outcome outcome = Run(call);
        EXPECT_EQ(outcome.exitCode, 2) << call.back();
        EXPECT_EQ(outcome.out, "") << call.back();
        EXPECT_NE(outcome.err.find("Aufruf: trovela"), std::string::npos) << call.back();
    }
}

} // namespace
