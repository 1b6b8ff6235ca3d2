// trovela --record as a teacher's script or a Raspberry Pi runs it: the export text on stdout
// or in a file, the same ticks, samples and picture as the recorder tabs, wrong calls, Ctrl+C,
// a terminal for the progress and an interface that is lost on the way.
#include "child_process/child_process.h"
#include "temp_dir.h"
#include "without_root.h"

#include "controls/diagramm.h"
#include "device/clock.h"
#include "device/facade.h"
#include "device/serial_port.h"
#include "device/settings.h"
#include "pty_peer/pty_peer.h"
#include "recorders/export_text.h"
#include "recorders/measurement_settings.h"
#include "recorders/time_channels.h"
#include "recorders/time_recorder_page.h"
#include "recorders/xy_recorder_page.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>

#include <gmock/gmock.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <poll.h>
#include <regex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace recorders_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

int Simulated(int channel, std::int32_t t) {
    return device::SimulatedAnalog(channel, static_cast<std::uint32_t>(t), 1.0);
}

// The cosines of the simulation at 0, step, ... last ms, as the time recorder exports them.
std::string TimeExport(int channel, std::int32_t step, std::int32_t last, double countsPerVolt) {
    std::vector<recorders::TimeSample> samples;
    for (std::int32_t t = 0; t <= last; t += step)
        samples.push_back({Simulated(1, t), Simulated(2, t), t});
    return recorders::ExportText(recorders::TimeExportCells(samples, channel, countsPerVolt));
}

using Finished = test::ProcessResult;

// The arguments of trovela --record.
std::vector<std::string> Record(std::vector<std::string> args) {
    args.insert(args.begin(), "--record");
    return args;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start != text.size()) lines.push_back("(unterminated) " + text.substr(start));
    return lines;
}

// Each run happens in an empty directory whose trovela.ini names no I2C bus, so every
// recording comes from the simulation whatever this machine has.
class CliRecord : public ::testing::Test {
protected:
    TempDir temp;
    const fs::path& dir = temp.path();

    void SetUp() override {
        std::ofstream(dir / "trovela.ini") << "[Hard]\ni2cBUS=/nonexistent/i2c-bus\n";
    }
    Finished Run(const std::vector<std::string>& args) {
        return test::RunProcess(TROVELA_BINARY, Record(args), dir.string());
    }
    std::vector<std::string> Entries() const { return temp.Entries(); }
};

struct VirtualCase {
    const char* name;
    std::vector<std::string> args;
    std::string expected;
};

// In virtual time the values are exactly those of the simulation's formulas at the ticks.
TEST_F(CliRecord, VirtualClockRecordsTheSimulationAtEveryTick) {
    std::string bits;
    for (std::int32_t t = 0; t <= 2000; t += 20) {
        char line[32];
        std::snprintf(line, sizeof line, "%s\t%d\n",
                      recorders::FormatExportNumber(t / 1000.0).c_str(), Simulated(1, t));
        bits += line;
    }
    // XY at 100 ms: a point whenever the pair has changed since the tick before.
    std::string xy;
    std::pair<int, int> previous{-1, -1};
    for (std::int32_t t = 0; t <= 3000; t += 100) {
        const std::pair<int, int> point{Simulated(1, t), Simulated(2, t) - Simulated(1, t)};
        if (point == previous) continue;
        previous = point;
        xy += recorders::FormatExportNumber(point.first / 51.0) + "\t" +
              recorders::FormatExportNumber(point.second / 51.0) + "\n";
    }
    // The heated block at rest reads 20 °C on both sensors; the switches are the inputs.
    std::vector<recorders::TimeSample> heating;
    std::string switches;
    for (std::int32_t t = 0; t <= 1000; t += 20) {
        heating.push_back({51, 51, t});
        switches += recorders::FormatExportNumber(t / 1000.0) + "\t5\n";
    }
    const VirtualCase cases[] = {
        {"TY A und B, 1 s",
         {"TY", "--duration", "1 Sekunde", "--channel", "A und B-Eingang", "--virtual-clock"},
         TimeExport(recorders::kChannelAB, 20, 1000, 51.0)},
        {"TY defaults: A, 10 s",
         {"ty", "--virtual-clock"},
         TimeExport(recorders::kChannelA, 20, 10000, 51.0)},
        {"TY B in 3.3 V, any case, 30 s at 30 ms",
         {"TY", "--duration", "  30 SEKUNDEN", "--channel", "b-eingang", "--volt", "3.3",
          "--virtual-clock"},
         TimeExport(recorders::kChannelB, 30, 30000, recorders::kCountsPerVolt3V3)},
        {"BIT 2 s", {"BIT", "--duration", "2 Sekunden", "--virtual-clock"}, bits},
        {"XY A against B-A, 3 s",
         {"XY", "--y", "(B-A)-Eingang", "--rate", "Schnell", "--seconds", "3", "--virtual-clock"},
         xy},
        {"TY against the heating lab",
         {"TY", "--duration", "1 Sekunde", "--channel", "A und B-Eingang", "--lab", "heizung",
          "--virtual-clock"},
         recorders::ExportText(recorders::TimeExportCells(heating, recorders::kChannelAB, 51.0))},
        {"BIT against the switches",
         {"BIT", "--duration", "1 Sekunde", "--lab", "Schalter", "--inputs", "5",
          "--virtual-clock"},
         switches},
    };
    for (const VirtualCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Finished result = Run(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, c.expected);
    }
    EXPECT_EQ(Lines(Run(cases[0].args).out).size(), 51u);
}

// Every version of the file that a reader can see is complete up to its last tick, and the
// last one holds all 1501 samples of the half hour.
TEST_F(CliRecord, TheOutFileIsCompleteAfterEveryTick) {
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    const std::string expected = TimeExport(recorders::kChannelA, 1200, 1800000, 51.0);
    test::ChildProcess process(
        TROVELA_BINARY,
        Record({"TY", "--duration", "30 Minuten", "--virtual-clock", "--out", "ty.txt"}),
        dir.string());
    int versions = 0;
    int incomplete = 0;
    std::size_t longest = 0;
    // Every event until the whole file has been seen, however long a loaded machine takes for
    // it, and then those still queued; half a minute without any ends only a failing run.
    for (bool whole = false;;) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, whole ? 0 : 30000) <= 0) break;
        alignas(inotify_event) char events[8192];
        const ssize_t n = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->len == 0 || std::string(event->name) != "ty.txt") continue;
            const std::string seen = TempDir::Read(dir / "ty.txt");
            ++versions;
            // A version read later than its event may be a newer one: still a whole prefix.
            if (!expected.starts_with(seen) || (!seen.empty() && !seen.ends_with('\n')))
                ++incomplete;
            longest = std::max(longest, seen.size());
            whole = whole || seen == expected;
        }
    }
    close(watch);
    const Finished result = process.Finish();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(incomplete, 0);
    EXPECT_GT(versions, 100);
    const std::string file = TempDir::Read(dir / "ty.txt");
    EXPECT_EQ(Lines(file).size(), 1501u);
    EXPECT_EQ(file, expected);
    EXPECT_EQ(longest, expected.size());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"trovela.ini", "ty.txt"}));
}

struct WrongCall {
    std::vector<std::string> args;
    const char* named; // part of the message: the valid values or what is missing
};

TEST_F(CliRecord, WrongValuesExitTwoAndNameTheValidOnes) {
    const WrongCall calls[] = {
        {{}, "TY, XY, BIT"},
        {{"YT"}, "TY, XY, BIT"},
        {{"TY", "--duration", "3 Sekunden"}, "\"1 Sekunde\", \"2 Sekunden\""},
        {{"TY", "--duration", "3 Sekunden"}, "\"24 Stunden\""},
        {{"TY", "--channel", "C-Eingang"}, "\"(A*B)-Eingang\""},
        {{"BIT", "--channel", "A-Eingang"}, "nur für --record TY"},
        {{"XY", "--seconds", "5", "--rate", "flott"}, "\"Sehr Schnell\", \"Schnell\""},
        {{"XY", "--seconds", "5", "--x", "A"}, "\"(A+B)-Eingang\""},
        {{"XY", "--seconds", "0"}, "über 0"},
        {{"XY", "--seconds", "viele"}, "über 0"},
        {{"XY"}, "--seconds fehlt"},
        {{"XY", "--seconds", "5", "--duration", "1 Sekunde"}, "nur für --record TY, BIT"},
        {{"TY", "--volt", "12"}, "\"3.3\", \"5\""},
        {{"TY", "--image", "bild.jpg"}, "DATEI.png"},
        {{"TY", "--out"}, "Wert fehlt"},
        {{"TY", "--schnell"}, "--schnell"},
        {{"TY", "--out", "fehlt/ty.txt", "--virtual-clock"}, "fehlt/ty.txt"},
        {{"TY", "--image", "fehlt/bild.png", "--virtual-clock"}, "fehlt/bild.png"},
        {{"TY", "--lab", "Labor"}, "Sinus, Schalter, Rückkopplung, RC-Glied, Heizung"},
        {{"TY", "--out", "bild.png", "--image", "bild.png"}, "dieselbe Datei"},
        {{"TY", "--out", "./bild.png", "--image", "bild.png"}, "dieselbe Datei"},
        // A wrong file too, so that a duration taken by mistake ends at once.
        {{"XY", "--seconds", "2147484", "--out", "fehlt/xy.txt"}, "bis 2147483"},
        {{"TY", "--out", ""}, "--out: leerer Wert"},
        {{"TY", "--image", ""}, "--image: leerer Wert"},
        {{"TY", "--port", ""}, "--port: leerer Wert"},
        {{"TY", "--lab", ""}, "--lab: leerer Wert"},
        {{"TY", "--out", ".", "--virtual-clock"}, "ist ein Ordner"},
        {{"BIT", "--inputs", "5"}, "nur mit --lab Schalter"},
    };
    for (const WrongCall& call : calls) {
        SCOPED_TRACE(testing::PrintToString(call.args));
        const Finished result = Run(call.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, HasSubstr(call.named));
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"trovela.ini"});
}

// An interface on a pseudo-terminal that answers the recorder's readings; the test knows the
// recording runs once the readings arrive.
class ReadingPeer {
public:
    ReadingPeer() {
        peer.Answer(211, {0x0F}); // din
        peer.Answer(13, {3});     // an Arduino with the interface sketch
        peer.Answer(60, {100});   // adc1
        peer.Answer(58, {50});    // adc2
    }
    // Waits until count readings of A were asked for.
    bool WaitForReadings(std::size_t count) const {
        for (int i = 0; i < 3000; ++i) {
            const auto received = peer.Received();
            if (static_cast<std::size_t>(std::count(received.begin(), received.end(), 60)) >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    pty_peer::PtyPeer peer;
};

// The time of a row of the time recorder's export, in seconds.
double RowSeconds(const std::string& row) {
    std::string number = row.substr(0, row.find('\t'));
    std::replace(number.begin(), number.end(), ',', '.');
    double seconds = -1;
    std::from_chars(number.data(), number.data() + number.size(), seconds);
    return seconds;
}

// Ctrl+C, a service manager's stop or a closed terminal in the middle of a fast recording,
// which saves only at its end: the file holds every sample up to the interrupt. The signal
// comes once the progress on the terminal has reached its first second, a minute before the
// end.
TEST_F(CliRecord, AnInterruptWritesEverySampleSoFarAndExits130) {
    const std::pair<const char*, int> interrupts[] = {
        {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    for (const auto& [name, signal] : interrupts) {
        SCOPED_TRACE(name);
        fs::remove(dir / "ty.txt");
        test::ChildProcess process(TROVELA_BINARY,
                                   Record({"TY", "--duration", "60 Sekunden", "--channel",
                                           "A und B-Eingang", "--out", "ty.txt"}),
                                   dir.string(), true);
        ASSERT_TRUE(process.AwaitErr("(0:01 von 1:00)"));
        process.Interrupt(signal);
        const Finished result = process.Finish();
        EXPECT_EQ(result.exitCode, 130) << result.err;
        EXPECT_EQ(result.out, "");
        const auto lines = Lines(TempDir::Read(dir / "ty.txt"));
        ASSERT_GE(lines.size(), 2u);
        EXPECT_LT(lines.size(), 1001u);
        EXPECT_TRUE(lines.front().starts_with("0,00\t")) << lines.front();
        EXPECT_GE(RowSeconds(lines.back()), 1.0) << lines.back();
        EXPECT_LT(RowSeconds(lines.back()), 60.0) << lines.back();
        for (const std::string& line : lines)
            EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
        EXPECT_EQ(Entries(), (std::vector<std::string>{"trovela.ini", "ty.txt"}));
    }
}

// A kill in the middle of a recording leaves the measurement and the picture of the one before
// as they were: nothing is written before there is something whole to write.
TEST_F(CliRecord, AKillDuringTheRecordingLeavesTheOldFilesWhole) {
    std::ofstream(dir / "ty.txt") << "alte Messung\n";
    std::ofstream(dir / "bild.png") << "altes Bild";
    ReadingPeer interface;
    test::ChildProcess process(TROVELA_BINARY,
                               Record({"TY", "--port", interface.peer.PortName(), "--out", "ty.txt",
                                       "--image", "bild.png"}),
                               dir.string());
    ASSERT_TRUE(interface.WaitForReadings(3));
    process.Interrupt(SIGKILL);
    EXPECT_EQ(process.Finish().exitCode, -1);
    EXPECT_EQ(TempDir::Read(dir / "ty.txt"), "alte Messung\n");
    EXPECT_EQ(TempDir::Read(dir / "bild.png"), "altes Bild");
}

// Under nohup a closed terminal must not end the recording: it runs its full second, however
// many ticks a loaded machine lets through in it.
TEST_F(CliRecord, UnderNohupAHangUpIsIgnored) {
    ReadingPeer interface;
    std::vector<std::string> args = {TROVELA_BINARY};
    for (const std::string& arg : Record({"TY", "--duration", "1 Sekunde", "--port",
                                          interface.peer.PortName(), "--out", "ty.txt"}))
        args.push_back(arg);
    test::ChildProcess process("/usr/bin/nohup", args, dir.string());
    ASSERT_TRUE(interface.WaitForReadings(1));
    process.Interrupt(SIGHUP);
    const Finished result = process.Finish();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto lines = Lines(TempDir::Read(dir / "ty.txt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 51u);
    EXPECT_TRUE(lines.front().starts_with("0,00\t")) << lines.front();
    EXPECT_GE(RowSeconds(lines.back()), 1.0) << lines.back();
}

// Where the measurement and the picture cannot go, the exit code says so, the data is not lost
// and what the paths name is still what it was: a device stays a device, a link a link.
TEST_F(CliRecord, FilesThatCannotBeWrittenExitTwoAndDestroyNothing) {
    const bool root = geteuid() == 0;
    // As root a node of our own, so that a save that replaced it harms nothing else.
    const std::string full = root ? (dir / "voll").string() : "/dev/full";
    if (root) {
        ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    }
    ASSERT_EQ(symlink(full.c_str(), (dir / "ty.txt").c_str()), 0);
    const std::string expected = TimeExport(recorders::kChannelA, 1200, 1800000, 51.0);

    // A device at the end: the data goes to stdout, the device and the link stay.
    Finished result = Run({"BIT", "--duration", "1 Sekunde", "--virtual-clock", "--out", "ty.txt"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(Lines(result.out).size(), 51u);
    EXPECT_THAT(result.err, HasSubstr("ty.txt: Datenträger voll, die Messdaten folgen auf stdout"));
    struct stat st {};
    EXPECT_EQ(lstat((dir / "ty.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(stat(full.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    // The automatic saves of the half hour fail once the file outgrows a limit of 1 KB: told as
    // they begin, counted at the end; the file keeps the last save that worked.
    const std::string limited =
        "trap '' XFSZ; ulimit -f 2; exec \"$0\" --record TY --duration '30 Minuten' "
        "--virtual-clock --out klein.txt";
    result = test::RunProcess("/bin/sh", {"-c", limited, TROVELA_BINARY}, dir.string());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, expected);
    EXPECT_THAT(result.err, HasSubstr(" Datei-Fehler: klein.txt: Datei zu groß (automatische "
                                      "Speicherung, die Aufzeichnung läuft weiter)\n"));
    std::smatch counted;
    ASSERT_TRUE(std::regex_search(
        result.err, counted,
        std::regex(" Datei-Fehler: ([0-9]+) von ([0-9]+) automatischen Speicherungen gescheitert")))
        << result.err;
    EXPECT_GT(std::stoi(counted[1]), 1000);
    EXPECT_LT(std::stoi(counted[1]), std::stoi(counted[2]));
    const std::string kept = TempDir::Read(dir / "klein.txt");
    EXPECT_FALSE(kept.empty());
    EXPECT_TRUE(expected.starts_with(kept) && kept.ends_with('\n')) << kept;

    // A picture named like a folder is found before the recording, which then writes nothing.
    std::ofstream(dir / "alt.txt") << "alte Messung\n";
    fs::create_directory(dir / "ordner.png");
    result = Run({"TY", "--virtual-clock", "--out", "alt.txt", "--image", "ordner.png"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, HasSubstr("ordner.png kann nicht geschrieben werden (ist ein Ordner)"));
    EXPECT_EQ(TempDir::Read(dir / "alt.txt"), "alte Messung\n");

    // A stream is written as one, and only once: a slow recording's automatic saves would send
    // everything again each time.
    result = Run({"TY", "--duration", "30 Minuten", "--virtual-clock", "--out", "/dev/stdout"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expected);
}

// On a full disk the old measurement and picture stay whole and the exit code is 2; the disk is
// a small file system of a private mount namespace.
TEST_F(CliRecord, AFullDiskKeepsTheOldFilesAndExitsTwo) {
    if (geteuid() != 0) GTEST_SKIP() << "a private mount needs root";
    const std::string script =
        "set -e; mkdir voll; mount -t tmpfs -o size=64k tmpfs voll;"
        "printf 'alte Messung\\n' > voll/ty.txt; printf 'altes Bild' > voll/bild.png;"
        "cat /dev/zero > voll/füllung 2>/dev/null || true; set +e;"
        "\"$0\" --record TY --virtual-clock --out voll/ty.txt --image voll/bild.png >/dev/null;"
        "echo \"exit=$?\"; cat voll/ty.txt voll/bild.png; ls -A voll";
    const Finished result = test::RunProcess(
        "/usr/bin/unshare", {"-m", "--propagation", "private", "sh", "-c", script, TROVELA_BINARY},
        dir.string());
    EXPECT_EQ(result.out, "exit=2\nalte Messung\naltes Bildbild.png\nfüllung\nty.txt\n")
        << result.err;
    EXPECT_THAT(result.err, HasSubstr("voll/ty.txt: Datenträger voll"));
}

// The calls on the file that a save wrote, in the order of the trace, repeats merged: from its
// opening for writing (a path that contains marker) to its close, and a rename of it.
std::string CallsOnTheSavedFile(const std::string& trace, const std::string& marker) {
    std::string calls;
    std::string fd;
    const auto add = [&calls](const std::string& call) {
        if (!calls.ends_with(call)) calls += (calls.empty() ? "" : " ") + call;
    };
    for (const std::string& line : Lines(trace)) {
        const std::size_t paren = line.find('(');
        if (paren == std::string::npos) continue;
        const std::size_t nameStart = line.rfind(' ', paren) + 1;
        std::string name = line.substr(nameStart, paren - nameStart);
        if (name == "fdatasync") name = "fsync";
        const std::string args = line.substr(paren + 1);
        if (fd.empty() && name == "openat" && line.find(marker) != std::string::npos &&
            line.find("O_WRONLY") != std::string::npos) {
            fd = line.substr(line.rfind("= ") + 2);
        } else if (!fd.empty() && (args.starts_with(fd + ",") || args.starts_with(fd + ")"))) {
            add(name);
            if (name == "close") fd.clear();
        } else if (name.starts_with("rename") && line.find(marker) != std::string::npos) {
            add("rename");
        }
    }
    return calls;
}

// What reaches the disk and in which order, seen with strace: a new file is synced before it
// takes the old one's name, so that a power cut never leaves an empty file; a file written in
// place (the folder takes no new file) first gets the room for all of its new content, then
// loses its old tail and is synced.
TEST_F(CliRecord, SavesReachTheDiskInAnOrderThatLosesNothing) {
    if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "needs strace";
    fs::permissions(dir, fs::perms::all);
    fs::create_directory(dir / "fest");
    std::ofstream(dir / "fest" / "ty.txt") << std::string(5000, 'x');
    fs::permissions(dir / "fest" / "ty.txt", fs::perms(0666));
    fs::permissions(dir / "fest", fs::perms(0555));
    std::ofstream(dir / "ty.txt") << "alte Messung\n";
    struct Case {
        const char* name;
        std::vector<std::string> user; // run as
        std::string out;
        std::string marker;
        std::string calls;
    };
    const std::vector<std::string> nobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                             "--clear-groups"};
    const Case cases[] = {
        {"replaced", {}, "ty.txt", ".trovela-save-", "write fsync close rename"},
        {"in place", geteuid() == 0 ? nobody : std::vector<std::string>{}, "fest/ty.txt",
         "fest/ty.txt", "fallocate write ftruncate fsync close"},
    };
    const std::string traced =
        "trace=openat,write,fallocate,ftruncate,fsync,fdatasync,close,rename,renameat,renameat2";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LeakSanitizer refuses to run under a tracer: the sanitizer build leaves it out here.
        std::vector<std::string> args = {
            "-f", "-qq", "-o", "trace.log", "-E", "ASAN_OPTIONS=detect_leaks=0", "-e", traced};
        args.insert(args.end(), c.user.begin(), c.user.end());
        args.push_back(c.user.empty() ? TROVELA_BINARY : RunnableByNobody(TROVELA_BINARY));
        for (const std::string& arg :
             Record({"TY", "--duration", "1 Sekunde", "--virtual-clock", "--out", c.out}))
            args.push_back(arg);
        const Finished result = test::RunProcess("/usr/bin/strace", args, dir.string());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(CallsOnTheSavedFile(TempDir::Read(dir / "trace.log"), c.marker), c.calls);
        EXPECT_EQ(Lines(TempDir::Read(dir / c.out)).size(), 51u);
    }
    fs::permissions(dir / "fest", fs::perms::all);
}

TEST_F(CliRecord, ATerminalShowsTheProgress) {
    test::ChildProcess process(TROVELA_BINARY,
                               Record({"TY", "--duration", "30 Minuten", "--virtual-clock"}),
                               dir.string(), true);
    const Finished result = process.Finish();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.err, HasSubstr("TY-Schreiber: 100 % (30:00 von 30:00)"));
    EXPECT_TRUE(result.err.ends_with("\n")) << result.err;
    EXPECT_EQ(Lines(result.out).size(), 1501u);
}

// The interface vanishes at the recorder's first reading: the recording goes on from the
// simulation, and the exit code tells the script.
TEST_F(CliRecord, AConnectionLostOnTheWayGoesOnFromTheSimulation) {
    pty_peer::PtyPeer peer;
    ASSERT_FALSE(peer.PortName().empty());
    peer.Answer(211, {0x0F}); // din
    peer.Answer(13, {3});     // an Arduino with the interface sketch
    peer.VanishOn(60);        // adc1
    const Finished result = Run({"TY", "--duration", "1 Sekunde", "--channel", "A und B-Eingang",
                                 "--port", peer.PortName(), "--virtual-clock"});
    EXPECT_EQ(result.exitCode, 4) << result.err;
    EXPECT_THAT(result.err, HasSubstr("Arduino"));
    EXPECT_THAT(result.err, HasSubstr(" Verbindung getrennt, Simulation aktiv."));
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_TRUE(lines.front().starts_with("0,00\t")) << lines.front();
    EXPECT_TRUE(lines.back().starts_with("1,00\t")) << lines.back();
}

// The picture of a headless recording is the one the tab shows after a repaint of the same
// recording, made there on the same virtual clock.
class CliRecordImage : public CliRecord {
protected:
    std::uint32_t now = 0;

    void SetUp() override {
        CliRecord::SetUp();
        device::ResetFacade();
        device::SetMillisecondClock([this] { return now; });
    }
    void TearDown() override {
        device::SetMillisecondClock({});
        recorders::ResetMeasurementSettings();
    }

    QImage Recorded(const std::vector<std::string>& args) {
        std::vector<std::string> call = args;
        call.insert(call.end(), {"--virtual-clock", "--image", "bild.png"});
        const Finished result = Run(call);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const QImage image(QString::fromStdString((dir / "bild.png").string()));
        EXPECT_EQ(image.size(), QSize(800, 500));
        return image.convertToFormat(QImage::Format_RGB32);
    }
    static QImage Repainted(TDiagramm* diagram) {
        diagram->resize(800, 500);
        diagram->Repaint();
        return diagram->Image().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(CliRecordImage, TimeRecorderIn3Point3Volt) {
    const QImage image =
        Recorded({"TY", "--duration", "1 Sekunde", "--channel", "(A+B)-Eingang", "--volt", "3.3"});
    recorders::SetCountsPerVolt(recorders::kCountsPerVolt3V3);
    recorders::TimeRecorderPage page({});
    page.ApplyVoltageMode(recorders::RangesForVoltageMode(true));
    page.Timeyt->setCurrentIndex(0);
    page.ytchannel->setCurrentIndex(5);
    page.ButtonYT->click();
    while (page.ButtonYT->text() == "&Stop") {
        now += 20;
        page.YTtimerTimer();
    }
    EXPECT_EQ(image, Repainted(page.ytDiagram));
}

TEST_F(CliRecordImage, XyRecorderStoppedAfterItsSeconds) {
    const QImage image = Recorded({"XY", "--x", "(A-B)-Eingang", "--y", "(A+B)-Eingang", "--rate",
                                   "Schnell", "--seconds", "8"});
    recorders::XyRecorderPage page({});
    page.xytime->setCurrentIndex(1);
    page.ComboBoxXYX->setCurrentIndex(2);
    page.ComboBoxXYY->setCurrentIndex(4);
    page.ButtonXY->click();
    while (now < 8000) {
        now += 100;
        page.xytimerTimer();
    }
    page.ButtonXY->click();
    EXPECT_EQ(image, Repainted(page.xyDiagram));
}

} // namespace
} // namespace recorders_test
