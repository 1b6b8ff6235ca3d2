// trovela --upload as a user runs it, against the emulated Uno and a scripted bootloader.
#include "emulated_uno.h"
#include "fake_bootloader.h"
#include "upload_fixture.h"

#include <fstream>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run {
    int exitCode = -1;
    std::string out;
};

Run Shell(const std::string& command) {
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.out += buffer;
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs trovela through the shell with one line of input.
Run Trovela(const std::string& arguments, const std::string& input = "") {
    return Shell("echo '" + input + "' | '" + std::string(TROVELA_EXECUTABLE) + "' " + arguments);
}

using UploadCommand = UploadTest;

TEST_F(UploadCommand, ProgramsTheBoardAndReportsTheInterface) {
    simavr_harness::EmulatedUno board(simavr_harness::BootloaderBoard());
    ASSERT_TRUE(board.Ok()) << board.Error();
    const auto run = Trovela("--upload " + board.PortName() + " --yes 2>/dev/null");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("Sychronisiert.\nArduino Uno R3 erkannt\n"), std::string::npos);
    EXPECT_NE(run.out.find("Übertragung beendet. Arduino als Interface bereit.\n"),
              std::string::npos);
    const std::string found =
        " Hardware an " + board.PortName() + " verhält sich wie ein Arduino mit Quintrel-Script\n";
    EXPECT_TRUE(run.out.ends_with(found)) << run.out;
    const auto image = ImageBytes();
    EXPECT_EQ(board.Flash(0, image.size()), image);
}

#ifdef TROVELA_STRACE
// A USB serial device refuses writes with EAGAIN while its few buffers are taken. strace makes
// every third write to the port fail that way; the upload must go on and program the board.
TEST_F(UploadCommand, SucceedsWhenWritesAreRefusedForAMoment) {
    simavr_harness::EmulatedUno board(simavr_harness::BootloaderBoard());
    ASSERT_TRUE(board.Ok()) << board.Error();
    const std::string trace = testing::TempDir() + "eagain_" + std::to_string(getpid());
    // Only the port's writes are counted and refused (-P): a sanitizer build writes to a pipe of
    // its own to probe memory. LeakSanitizer cannot work under ptrace; it checks leaks elsewhere.
    const auto run = Shell("echo | ASAN_OPTIONS=detect_leaks=0 " + std::string(TROVELA_STRACE) +
                           " -qq -P /dev/" + board.PortName() +
                           " -e trace=write -e signal=none"
                           " -e inject=write:error=EAGAIN:when=10+3 -o '" +
                           trace + "' '" + TROVELA_EXECUTABLE + "' --upload " + board.PortName() +
                           " --yes 2>/dev/null");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const auto image = ImageBytes();
    EXPECT_EQ(board.Flash(0, image.size()), image);

    // The refusals met the port, not only standard output.
    static const std::regex refused(R"(^write\((\d+), .*= -1 EAGAIN .*\(INJECTED\))");
    int onThePort = 0;
    std::ifstream lines(trace);
    std::smatch m;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, m, refused) && std::stoi(m[1]) > 2) ++onThePort;
    std::remove(trace.c_str());
    EXPECT_GT(onThePort, 10);
}
#endif

TEST_F(UploadCommand, AsksOnTheTerminalWithoutYes) {
    FakeBootloader loader({});
    const auto declined = Trovela("--upload " + loader.PortName() + " 2>&1", "n");
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_NE(declined.out.find("Hochladen? [j/N]"), std::string::npos);
    EXPECT_EQ(loader.SyncRequests(), 0);

    simavr_harness::EmulatedUno board(simavr_harness::BootloaderBoard());
    ASSERT_TRUE(board.Ok()) << board.Error();
    EXPECT_EQ(Trovela("--upload " + board.PortName() + " 2>/dev/null", "j").exitCode, 0);
}

// A port that cannot be opened is told with its cause, and before anyone is asked.
TEST_F(UploadCommand, APortThatCannotBeOpenedFailsBeforeTheQuestion) {
    const struct {
        const char* port;
        const char* status;
    } cases[] = {
        {"pts/does-not-exist", "Status: Schnittstellen-Fehler! /dev/pts/does-not-exist ist nicht "
                               "(mehr) vorhanden. Ist das Gerät angeschlossen?\n"},
        {"/dev/pts/does-not-exist", "Status: Schnittstellen-Fehler! /dev/pts/does-not-exist ist "
                                    "nicht (mehr) vorhanden. Ist das Gerät angeschlossen?\n"},
        {"tty", "Status: Schnittstellen-Fehler! tty ist keine serielle Schnittstelle.\n"},
    };
    for (const auto& c : cases) {
        const auto run = Trovela("--upload " + std::string(c.port) + " 2>&1 >/dev/null", "j");
        EXPECT_EQ(run.exitCode, 1) << c.port;
        EXPECT_EQ(run.out, c.status);
    }
}

TEST_F(UploadCommand, TakesThePortWithDevInFront) {
    FakeBootloader loader({});
    const auto declined = Trovela("--upload /dev/" + loader.PortName() + " 2>&1", "n");
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_NE(declined.out.find("Schnittstelle " + loader.PortName() + " muss ein"),
              std::string::npos)
        << declined.out;
    EXPECT_NE(declined.out.find("Hochladen? [j/N]"), std::string::npos);
}

TEST_F(UploadCommand, WantsAPort) {
    EXPECT_EQ(Trovela("--upload 2>/dev/null").exitCode, 2);
    EXPECT_EQ(Trovela("--upload --yes 2>/dev/null").exitCode, 2);
}

} // namespace
