// One program per port: while this process holds an interface, a second trovela (as root or as
// another user) is refused with the reason, and the first one's line stays as it was.
#include "cli_fixture.h"

#include "device/detection.h"
#include "device/facade.h"
#include "device/serial_port.h"
#include "device/settings.h"

#include <sys/stat.h>

namespace {

class PortSharing : public CliDeviceTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(peer.PortName().empty());
        WriteIni("[Hard]\ni2cBUS=/nonexistent/i2c-bus\n");
        peer.Answer(kDin, {0x5A});
        peer.Answer(13, {3});
        peer.TakesValue(kDout);
    }
    void TearDown() override {
        device::ClosePort();
        device::ResetSettings();
    }

    std::string Path() const { return "/dev/" + peer.PortName(); }

    static constexpr std::uint8_t kDin = 211, kDout = 81;
};

TEST_F(PortSharing, ASecondTrovelaIsRefusedAndTheFirstGoesOnUndisturbed) {
    // A line setting neither of the second one's attempts would leave behind.
    device::CurrentSettings().baudrate = 38400;
    device::CurrentSettings().stopbits = 2;
    ASSERT_TRUE(device::ConnectProcedure(peer.PortName(), false, nullptr).connected);
    const pty_peer::LineSettings line = peer.Line();
    ASSERT_EQ(line, (pty_peer::LineSettings{38400, 8, 2, false}));
    std::ifstream comm("/proc/self/comm");
    std::string self;
    std::getline(comm, self);
    const std::string heldBy =
        Path() + " wird schon benutzt von: " + self + " (PID " + std::to_string(getpid()) + ").";
    // Another user cannot look into this process: the port is busy, by whom it cannot say.
    const std::string heldByOther = Path() + " wird von einem anderen Programm benutzt.";

    struct Case {
        const char* name;
        std::vector<std::string> call;
        bool asNobody;
        std::string out, err;
    };
    std::vector<Case> cases = {
        // --ctrl: the attempt at 19200 baud and two stop bits would change the line if it
        // touched it.
        {"connect",
         {"--connect", peer.PortName(), "--ctrl"},
         false,
         " Keine Verbindung. " + heldBy + "\n",
         peer.PortName() + ":19200,8,N,2\n"},
        {"upload",
         {"--upload", peer.PortName(), "--yes"},
         false,
         "",
         "Status: Schnittstellen-Fehler! " + heldBy + "\n"},
    };
    if (geteuid() == 0) {
        ASSERT_EQ(chmod(Path().c_str(), 0666), 0); // only the lock keeps nobody out
        cases.push_back({"connect as another user",
                         {"--connect", peer.PortName(), "--ctrl"},
                         true,
                         " Keine Verbindung. " + heldByOther + "\n",
                         peer.PortName() + ":19200,8,N,2\n"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.ClearReceived();
        const Outcome second = Run(c.call, c.asNobody);
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_EQ(second.out, c.out);
        EXPECT_EQ(second.err, c.err);
        EXPECT_TRUE(peer.Received().empty()) << "the second one reached the interface";
        EXPECT_EQ(peer.Line(), line) << "the second one changed the line";
        // The first one's exchange goes on as before.
        EXPECT_EQ(device::ReadInputs(), 0x5A);
        device::WriteOutputs(0x81);
        EXPECT_TRUE(device::IsConnected());
        ASSERT_TRUE(peer.WaitReceived(3, 10000));
        EXPECT_EQ(peer.Received(), (std::vector<std::uint8_t>{kDin, kDout, 0x81}));
    }
}

} // namespace
