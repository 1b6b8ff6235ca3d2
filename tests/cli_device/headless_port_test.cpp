// trovela --run and --record given a port that does not connect: the command ends before the
// program runs or the recording starts, says why, writes nothing and exits 1. The simulation
// is not a stand-in for hardware that was asked for.
#include "cli_fixture.h"

#include "device/detection.h"
#include "device/port_access.h"
#include "device/serial_port.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace {

// Exit code, stdout, stderr and two existing output files are checked together, so a command that
// fails too late shows up as well.
class HeadlessPort : public CliDeviceTest {
protected:
    // The program written here prints Hallo, so an empty stdout later shows that it never ran. No
    // answers are set up on peer, which makes it the port where nothing replies.
    void SetUp() override {
        ASSERT_FALSE(peer.PortName().empty());
        ASSERT_FALSE(held.PortName().empty());
        WriteIni("[Hard]\ni2cBUS=/nonexistent/i2c-bus\n");
        std::ofstream(dir / "hallo.tvp") << "[DoIt]\nDatei=\nDatum=\nKlasse=\nInfo=\nDelay=0\n"
                                            "Version=1.10\nAutor=\nLine=1\nPROGRAMM\n"
                                            " Schreibe Hallo\nENDE.\n";
    }
    // Runs after a failed ASSERT too, so the port opened in the test does not stay held.
    void TearDown() override { device::ClosePort(); }

    pty_peer::PtyPeer held;   // a port this process holds
    pty_peer::PtyPeer chatty; // a board that talks unasked
};

TEST_F(HeadlessPort, APortThatDoesNotConnectEndsTheCommandBeforeItRunsOrRecords) {
    // The busy case needs this process to be the holder: the expected message carries its own
    // name, read below, and its PID.
    ASSERT_GT(device::OpenPortWith(held.PortName(), 9600, 8, 1), 0);
    std::ifstream comm("/proc/self/comm");
    std::string self;
    std::getline(comm, self);

    struct Case {
        const char* name;
        std::string port;
        bool asNobody;
        std::string message;
    };
    std::vector<Case> cases = {
        {"missing", "ttyDoesNotExist7", false,
         " Keine Verbindung. /dev/ttyDoesNotExist7 ist nicht (mehr) vorhanden. Ist das Gerät "
         "angeschlossen?"},
        {"busy", held.PortName(), false,
         " Keine Verbindung. /dev/" + held.PortName() + " wird schon benutzt von: " + self +
             " (PID " + std::to_string(getpid()) + ")."},
        {"no interface", peer.PortName(), false, NothingAnswers(peer.PortName())},
        {"another sketch", chatty.PortName(), false,
         device::UnaskedDataText(chatty.PortName(), true)},
    };
    // Permission bits do not stop root, so this case needs a child run as nobody, which only root
    // can start. Mode 0600 leaves the earlier root case on the same port unaffected.
    if (geteuid() == 0) {
        ASSERT_EQ(chmod(("/dev/" + peer.PortName()).c_str(), 0600), 0);
        cases.push_back({"no permission", peer.PortName(), true,
                         device::OpenFailureText(peer.PortName(), EACCES)});
    }
    // A board running a sketch that prints and answers nothing.
    std::atomic<bool> stop = false;
    // From here to the join the checks are EXPECTs. An ASSERT would return with the thread still
    // joinable, and its destructor would then call std::terminate.
    std::thread sketch([this, &stop] {
        while (!stop) {
            chatty.SendUnasked({'1', '2', '3', '\r', '\n'});
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const std::string old = "alte Messung\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are refilled for each case, so a command that truncates its target before
        // connecting is caught by the comparison below.
        std::ofstream(dir / "messung.txt") << old;
        std::ofstream(dir / "anzeige.txt") << old;
        const std::vector<std::vector<std::string>> calls = {
            {"--run", "hallo.tvp", "--virtual-clock", "--lcd", "anzeige.txt", "--port", c.port},
            {"--record", "TY", "--duration", "1 Sekunde", "--virtual-clock", "--out", "messung.txt",
             "--port", c.port},
        };
        for (const auto& call : calls) {
            SCOPED_TRACE(call.front());
            const Outcome outcome = Run(call, c.asNobody);
            EXPECT_EQ(outcome.exitCode, 1);
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(outcome.err, c.message + "\n");
            EXPECT_EQ(Slurp(dir / "messung.txt"), old);
            EXPECT_EQ(Slurp(dir / "anzeige.txt"), old);
        }
    }
    stop = true;
    sketch.join();
}

} // namespace
