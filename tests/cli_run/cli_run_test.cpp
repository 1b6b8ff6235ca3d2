/*
 * Runs the built trovela binary with --run as a child process and judges it from outside, by exit
 * code, stdout, stderr and the display file. The fixture gives each test a fresh directory;
 * Program() puts a program file with a valid header there and Run() starts the binary in it and
 * waits for its end. The codes expected here are 0 for a program that ended, 1 for a failed run, 2
 * for a bad call and 3 for the step limit. The kill test starts its child directly, because it has
 * to act while the program is still running.
 */
#include "child_process/child_process.h"
#include "pty_peer/pty_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same to the comparisons.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so a child started afterwards sees
// the whole content.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

const char* const kHeader =
    "[DoIt]\nDatei=\nDatum=\nKlasse=\nInfo=\nDelay=0\nVersion=1.10\nAutor=Holmvik\nLine=10\n";

// Each run happens in an empty directory whose trovela.ini names no I2C bus, so every program
// runs against the simulation whatever this machine has.
class CliRun : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX inside the buffer it is given, so the string has to be
        // writable and holds the real name only after the call.
        std::string pattern = (fs::temp_directory_path() / "trovela-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        WriteFile(dir_ / "trovela.ini", "[Hard]\ni2cBUS=/nonexistent/i2c-bus\n");
    }
    // remove_all deletes a symbolic link itself and not its target, so the link to a device made
    // in one test does no harm.
    void TearDown() override { fs::remove_all(dir_); }

    // The child's working directory is the one holding trovela.ini. Empty args give a bare --run,
    // which WrongCallsAreRefused uses.
    test::ProcessResult Run(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--run"};
        all.insert(all.end(), args.begin(), args.end());
        return test::RunProcess(TROVELA_BINARY, all, dir_.string());
    }

    // The lines go directly behind the header, so they have to begin with PROGRAMM and bring their
    // own line ends.
    std::string Program(const std::string& name, const std::string& lines) {
        WriteFile(dir_ / name, kHeader + lines);
        return (dir_ / name).string();
    }

    fs::path dir_;
};

// Splits at white space without any quoting, so an argument in a .args file cannot contain a
// blank.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Every programs/NAME.tvp beside NAME.out: run with the virtual clock (plus the arguments of
// NAME.args when there is one), stdout must be NAME.out byte for byte; where there is a
// NAME.lcd, the display's rows written by --lcd must be that file.
TEST_F(CliRun, GoldenPrograms) {
    std::vector<fs::path> programs;
    for (const auto& entry : fs::directory_iterator(RUN_PROGRAMS_DIR))
        if (entry.path().extension() == ".tvp") programs.push_back(entry.path());
    // directory_iterator promises no order; sorting keeps the sequence the same on each machine.
    std::sort(programs.begin(), programs.end());
    // Without this an empty or wrong directory would pass without running anything.
    ASSERT_FALSE(programs.empty());
    for (const fs::path& program : programs) {
        fs::path args = program;
        args.replace_extension(".args");
        fs::path expected = program;
        expected.replace_extension(".out");
        std::vector<std::string> call = {program.string(), "--virtual-clock"};
        if (fs::exists(args)) {
            const std::vector<std::string> extra = Words(ReadFile(args));
            call.insert(call.end(), extra.begin(), extra.end());
        }
        fs::path lcd = program;
        lcd.replace_extension(".lcd");
        const fs::path written = dir_ / "display.txt";
        // The programs share this one path. A display left by the program before must not pass for
        // the one that is due now.
        fs::remove(written);
        if (fs::exists(lcd)) call.insert(call.end(), {"--lcd", written.string()});
        const test::ProcessResult result = Run(call);
        EXPECT_EQ(result.exitCode, 0) << program << '\n' << result.err;
        EXPECT_EQ(result.out, ReadFile(expected)) << program;
        if (fs::exists(lcd)) {
            EXPECT_EQ(ReadFile(written), ReadFile(lcd)) << program;
        }
    }
}

TEST_F(CliRun, AMissingFileIsABadCall) {
    const test::ProcessResult result = Run({(dir_ / "fehlt.tvp").string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("fehlt.tvp"), std::string::npos);
}

TEST_F(CliRun, AFileThatIsNoProgramIsABadCall) {
    // Written without kHeader: the lines alone would be a program, and it is the absent header
    // that gets the file refused.
    WriteFile(dir_ / "text.tvp", "PROGRAMM\n Schreibe x\nENDE.\n");
    const test::ProcessResult result = Run({(dir_ / "text.tvp").string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("keine Trovela-Programmdatei"), std::string::npos);
}

TEST_F(CliRun, TheStepLimitEndsARunningProgram) {
    // No key is pressed, so the loop has no end of its own. PROGRAMM is step 1 and Wiederhole step
    // 2; then Schreibe and Bis alternate, because Bis goes back to the line after Wiederhole.
    const std::string file = Program(
        "schleife.tvp", "PROGRAMM\n Wiederhole\n \tSchreibe Durchläufe\n Bis Tastendruck\nENDE.\n");
    const test::ProcessResult result = Run({file, "--virtual-clock", "--max-steps", "7"});
    EXPECT_EQ(result.exitCode, 3);
    // Steps 3, 5 and 7 write.
    EXPECT_EQ(result.out, "1 \n2 \n3 \n");
    EXPECT_NE(result.err.find("7"), std::string::npos);
}

TEST_F(CliRun, AProgramEndingAtTheLimitHasEnded) {
    const std::string file = Program("kurz.tvp", "PROGRAMM\n Zahl + 1\nENDE.\n");
    // Each of the three lines is a step, ENDE included. A limit of 3 lets ENDE run and gives 0; a
    // limit of 2 stops in front of it and gives 3.
    EXPECT_EQ(Run({file, "--virtual-clock", "--max-steps", "3"}).exitCode, 0);
    EXPECT_EQ(Run({file, "--virtual-clock", "--max-steps", "2"}).exitCode, 3);
}

TEST_F(CliRun, ARunEndedByAFullStackIsAFailure) {
    std::string lines = "PROGRAMM\n";
    // The loops are opened and never closed, so each adds to the stack. The count has to stay
    // above what the stack holds, or the run would end normally.
    for (int i = 0; i < 600; ++i)
        lines += " Wiederhole\n";
    const std::string file = Program("voll.tvp", lines + "ENDE.\n");
    const test::ProcessResult result = Run({file, "--virtual-clock", "--delay", "0"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Wiederhole"), std::string::npos);
}

TEST_F(CliRun, WrongCallsAreRefused) {
    const std::string file = Program("kurz.tvp", "PROGRAMM\nENDE.\n");
    // Besides missing, malformed and unknown arguments, the list covers --inputs without a lab,
    // with a lab that takes none, and at 256, one more than a byte holds. The --lcd targets are a
    // path in a missing directory, a directory and an empty name.
    const std::vector<std::vector<std::string>> calls = {
        {},
        {file, "--delay"},
        {file, "--delay", "-5"},
        {file, "--delay", "1.5"},
        {file, "--max-steps", "viele"},
        {file, "--unbekannt"},
        {file, file},
        {file, "--lab"},
        {file, "--lab", "Labor"},
        {file, "--inputs", "3"},
        {file, "--lab", "Heizung", "--inputs", "3"},
        {file, "--lab", "Schalter", "--inputs", "256"},
        {file, "--lcd", (dir_ / "fehlt" / "lcd.txt").string()},
        {file, "--lcd", dir_.string()},
        {file, "--lcd", ""},
        {file, "--port", ""},
        {file, "--lab", ""},
    };
    for (const auto& call : calls) {
        const test::ProcessResult result = Run(call);
        EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(call);
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(result.err.empty());
    }
}

// The display file is written whole at the end: a kill during the run leaves the one before, a
// full disk exits 2 and leaves the device a device.
TEST_F(CliRun, TheDisplayFileIsWrittenWholeOrNotAtAll) {
    const fs::path lcd = dir_ / "lcd.txt";
    WriteFile(lcd, "altes Display\n");
    pty_peer::PtyPeer peer;
    peer.Answer(211, {0x0F}); // din
    peer.Answer(13, {3});     // an Arduino with the interface sketch
    peer.TakesValue(81);      // dout
    const std::string loop =
        Program("ewig.tvp", "PROGRAMM\n Wiederhole\n \tAusgänge = 1\n Bis Tastendruck\nENDE.\n");
    // Run() would wait for an end that this endless loop never reaches, so the child is started on
    // its own and stays under the test's control.
    test::ChildProcess process(
        TROVELA_BINARY,
        {"--run", loop, "--delay", "1", "--port", peer.PortName(), "--lcd", lcd.string()},
        dir_.string());
    bool running = false;
    // Waits up to 30 seconds (3000 times 10 ms) for two output commands. The second shows that the
    // loop has gone round, and the value sent, 1, cannot be mistaken for an 81.
    for (int i = 0; i < 3000 && !running; ++i) {
        const auto received = peer.Received();
        running = std::count(received.begin(), received.end(), 81) >= 2;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(running);
    // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up the display file.
    process.Interrupt(SIGKILL);
    process.Finish();
    EXPECT_EQ(ReadFile(lcd), "altes Display\n");

    // As root a device node of our own, so that a save that replaced it harms nothing else.
    const std::string full = geteuid() == 0 ? (dir_ / "voll").string() : "/dev/full";
    if (geteuid() == 0) {
        // On Linux this is the device number of /dev/full, where each write fails for lack of
        // space.
        ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    }
    // The child is given the link, and the message has to name that path and not the device behind
    // it.
    ASSERT_EQ(symlink(full.c_str(), (dir_ / "display.txt").c_str()), 0);
    const std::string shortRun = Program("kurz.tvp", "PROGRAMM\nENDE.\n");
    const test::ProcessResult result =
        Run({shortRun, "--virtual-clock", "--lcd", (dir_ / "display.txt").string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("display.txt: Datenträger voll"), std::string::npos) << result.err;
    struct stat st {};
    EXPECT_EQ(stat(full.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(CliRun, AnUnknownLabIsNamedWithTheKnownOnes) {
    const std::string file = Program("kurz.tvp", "PROGRAMM\nENDE.\n");
    const test::ProcessResult result = Run({file, "--lab", "Labor"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("Labor"), std::string::npos);
    EXPECT_NE(result.err.find("Sinus, Schalter, Rückkopplung, RC-Glied, Heizung"),
              std::string::npos)
        << result.err;
}

TEST_F(CliRun, WithoutVirtualClockTheRealClockRuns) {
    const std::string file =
        Program("uhr.tvp", "PROGRAMM\n Uhr Start\n Zahl + 1\n Uhr Stop\n Schreibe Zeit\nENDE.\n");
    const test::ProcessResult result = Run({file, "--delay", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    char* end = nullptr;
    // A real clock gives no fixed time to compare, so the test asks for a number that is not
    // negative, followed by exactly a blank and a line end.
    EXPECT_GE(std::strtod(result.out.c_str(), &end), 0.0);
    EXPECT_STREQ(end, " \n");
}

// A run asked for a port is meant for the hardware there; without it the program does not run.
TEST_F(CliRun, APortThatCannotBeOpenedEndsTheRunBeforeItStarts) {
    const std::string file = Program("hallo.tvp", "PROGRAMM\n Schreibe Hallo\nENDE.\n");
    const test::ProcessResult result =
        Run({file, "--virtual-clock", "--port", "kein-solcher-port"});
    // A failed connection gives 1, unlike the 2 of a bad call, and the empty stdout shows that
    // Schreibe did not run.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, " Keine Verbindung. /dev/kein-solcher-port ist nicht (mehr) vorhanden. "
                          "Ist das Gerät angeschlossen?\n");
}

// An older school file in Windows-1252 runs (its loops end) and the run says how it was read;
// a UTF-8 file says nothing of the kind.
TEST_F(CliRun, AWindows1252FileIsReadAsSuchAndSaidSo) {
    // GoldenPrograms runs this file too, but it does not compare stderr, so the notice is checked
    // here.
    const test::ProcessResult old =
        Run({std::string(RUN_PROGRAMS_DIR) + "/windows1252.tvp", "--virtual-clock"});
    EXPECT_EQ(old.exitCode, 0);
    EXPECT_EQ(old.err, " Datei war nicht UTF-8 und wurde als Windows-1252 gelesen.\n");
    // There is no ENDE line here, and the run still has to exit with 0.
    const test::ProcessResult utf8 =
        Run({Program("neu.tvp", "PROGRAMM\n Schreibe Gr\u00fc\u00dfe\n"), "--virtual-clock"});
    EXPECT_EQ(utf8.exitCode, 0);
    EXPECT_EQ(utf8.err, "");
}

} // namespace
