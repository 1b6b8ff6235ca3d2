// trovela --run with --port: every output byte reaches a slow interface, and one that goes
// away is reported at once while the run goes on against the simulation.
#include "cli_fixture.h"

#include <csignal>
#include <cstdint>
#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kDin = 211, kDout = 81, kAout = 64;
const char* const kLost = " Verbindung getrennt, Simulation aktiv.\n";

class RunOnPort : public CliDeviceTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(peer.PortName().empty());
        WriteIni("[Hard]\ni2cBUS=/nonexistent/i2c-bus\n"); // no chips, whatever this machine has
        peer.Answer(kDin, {0});
        peer.Answer(13, {3});
        peer.TakesValue(kDout);
        peer.TakesValue(kAout);
    }

    // count output statements with the values 0, 1, 2, ... (mod 256), then a line of text.
    std::string OutputProgram(int count) const {
        std::string text =
            "[DoIt]\nDatei=\nDatum=\nKlasse=\nInfo=\nDelay=0\nVersion=1.10\nAutor=\nLine=1\n"
            "PROGRAMM\n";
        for (int i = 0; i < count; ++i)
            text += " Ausgänge = " + std::to_string(i % 256) + "\n";
        text += " Schreibe fertig\nENDE.\n";
        const std::string path = (dir / "outputs.tvp").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    Outcome RunOutputs(int count, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {
            "--run",  OutputProgram(count), "--delay", "0", "--virtual-clock",
            "--port", peer.PortName()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }
};

// A line drained at 20 kB/s falls far behind a run without delay; nothing may be lost on the
// way, and at the end the outputs go to 0.
TEST_F(RunOnPort, ASlowInterfaceGetsEveryOutputByteInOrder) {
    constexpr int kLines = 60000;
    peer.ReadAtMost(20000);
    const Outcome outcome = RunOutputs(kLines);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "FERTIG \n");

    Bytes expected = {kDin, 13};
    for (int i = 0; i < kLines; ++i) {
        expected.push_back(kDout);
        expected.push_back(static_cast<std::uint8_t>(i % 256));
    }
    expected.insert(expected.end(), {kDout, 0, kAout, 0});
    ASSERT_TRUE(peer.WaitReceived(expected.size() + 1, 60000));
    Bytes received = peer.Received();
    received.erase(received.begin()); // the connect's first query
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected) << "bytes lost, added or out of order";
}

// An interface that takes nothing more: the run reports the loss once and ends on the
// simulation with its own code.
TEST_F(RunOnPort, AnInterfaceThatStopsReadingEndsTheConnectionNotTheRun) {
    peer.StopReadingAfter(5); // din twice and 13: connected and identified; one output
    const Outcome outcome = RunOutputs(60000);
    EXPECT_EQ(outcome.exitCode, 4);
    EXPECT_EQ(outcome.err.find(kLost), outcome.err.rfind(kLost)) << outcome.err;
    EXPECT_NE(outcome.err.find(kLost), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "FERTIG \n");
}

// The loss takes precedence over a run that ended and over one that reached its step limit.
TEST_F(RunOnPort, AHangUpOnTheWayGivesCodeFour) {
    const struct {
        const char* name;
        std::vector<std::string> extra;
    } cases[] = {{"ended", {}}, {"step limit", {"--max-steps", "50"}}};
    for (const auto& c : cases) {
        pty_peer::PtyPeer board;
        board.Answer(kDin, {0});
        board.Answer(13, {3});
        board.VanishOn(kDout);
        // Steps 10 ms apart on the real clock, so the board is gone well before the last one.
        std::vector<std::string> args = {"--run", OutputProgram(100), "--delay",
                                         "10",    "--port",           board.PortName()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome outcome = Run(args);
        EXPECT_TRUE(board.Vanished()) << c.name;
        EXPECT_EQ(outcome.exitCode, 4) << c.name << outcome.err;
        EXPECT_NE(outcome.err.find(kLost), std::string::npos) << c.name << outcome.err;
    }
    EXPECT_NE(Run({"--help"}).out.find("\n  4  "), std::string::npos);
}

// Ctrl+C, a service manager's stop or a closed terminal ends the run between two steps; the
// outputs still go to 0 before the port closes.
TEST_F(RunOnPort, AnInterruptSwitchesTheOutputsOffBeforeLeaving) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        peer.ClearReceived();
        const pid_t child =
            Start({"--run", OutputProgram(1000), "--delay", "20", "--port", peer.PortName()});
        ASSERT_TRUE(peer.WaitReceived(3 + 2 * 5, 30000)); // connected, five outputs set
        kill(child, signal);
        const Outcome outcome = Finish(child);
        EXPECT_EQ(outcome.exitCode, 130) << outcome.err;
        // The child has gone, but the peer may still be reading what it wrote last.
        const Bytes off{kDout, 0, kAout, 0};
        Bytes received = peer.Received();
        const auto tail = [&received] {
            return received.size() < 4 ? Bytes() : Bytes(received.end() - 4, received.end());
        };
        for (int wait = 0; wait < 3000 && tail() != off; ++wait) { // half a minute at most
            peer.WaitReceived(received.size() + 1, 10);
            received = peer.Received();
        }
        EXPECT_EQ(tail(), off);
    }
}

} // namespace
