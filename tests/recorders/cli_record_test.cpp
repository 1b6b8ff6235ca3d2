// trovela --record as a teacher's script or a Raspberry Pi runs it: the export text on stdout
// or in a file, the same ticks, samples and picture as the recorder tabs, wrong calls, Ctrl+C,
// a terminal for the progress and an interface that is lost on the way.
#include "child_process/child_process.h"
#include "temp_dir.h"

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
#include <sys/inotify.h>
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

// Under nohup a closed terminal must not end the recording: it runs its full second, however
// many ticks a loaded machine lets through in it.
TEST_F(CliRecord, UnderNohupAHangUpIsIgnored) {
    std::vector<std::string> args = {TROVELA_BINARY};
    for (const std::string& arg : Record({"TY", "--duration", "1 Sekunde", "--out", "ty.txt"}))
        args.push_back(arg);
    test::ChildProcess process("/usr/bin/nohup", args, dir.string());
    // The empty file appears as the recording starts, long after nohup has set the signal aside.
    for (int i = 0; i < 6000 && !fs::exists(dir / "ty.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(dir / "ty.txt"));
    process.Interrupt(SIGHUP);
    const Finished result = process.Finish();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto lines = Lines(TempDir::Read(dir / "ty.txt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 51u);
    EXPECT_TRUE(lines.front().starts_with("0,00\t")) << lines.front();
    EXPECT_GE(RowSeconds(lines.back()), 1.0) << lines.back();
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
