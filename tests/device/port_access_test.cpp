// Why a port cannot be opened, told as the connect procedure tells it: real refusals by the
// kernel, got by an unprivileged child process.
#include "device_reset.h"
#include "pty_peer/pty_peer.h"

#include "device/detection.h"
#include "device/port_access.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;

constexpr const char* kConnectAsNobody = "TROVELA_CONNECT_AS_NOBODY";

// The connect message as a process of the user nobody gets it. The child is a fresh run of
// this program (see ConnectsAsNobody below): a child that is only forked inherits the locks
// that the peer's thread held at that moment, the allocator's among them, and may wait on
// them forever.
std::string ConnectMessageAsNobody(const std::string& port) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    std::vector<std::string> environment = {std::string(kConnectAsNobody) + "=" + port};
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=PortAccessChild.DISABLED_ConnectsAsNobody";
    char disabled[] = "--gtest_also_run_disabled_tests";
    char* argv[] = {self, filter, disabled, nullptr};
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        if (dup2(out[1], 3) < 0) _exit(126);
        execve(self, argv, envp.data());
        _exit(127);
    }
    close(out[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return message;
}

// Not a test of its own: the child of ConnectMessageAsNobody, which writes the message on
// descriptor 3.
TEST(PortAccessChild, DISABLED_ConnectsAsNobody) {
    const char* port = getenv(kConnectAsNobody);
    ASSERT_NE(port, nullptr) << "runs only as the child of ConnectMessageAsNobody";
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(1);
    const std::string message = device::ConnectProcedure(port, false, nullptr).message;
    const ssize_t n = write(3, message.data(), message.size());
    _exit(n == static_cast<ssize_t>(message.size()) ? 0 : 1);
}

class PortAccessTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDevice();
        if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
        ASSERT_FALSE(peer.PortName().empty());
    }
    void TearDown() override { ResetDevice(); }

    std::string Path() const { return "/dev/" + peer.PortName(); }
    pty_peer::PtyPeer peer;
};

// Joining the group is offered only where it helps and is safe: a group that may read and
// write the device, and not root.
TEST_F(PortAccessTest, NoPermissionSaysWhoCanGrantIt) {
    struct stat info {};
    ASSERT_EQ(stat(Path().c_str(), &info), 0);
    const group* serial = getgrnam("dialout"); // the group of serial devices on Debian
    ASSERT_NE(serial, nullptr);
    const gid_t dialout = serial->gr_gid;
    const std::string name = serial->gr_name;
    const std::string denied = " Keine Verbindung. Keine Berechtigung für " + Path();
    const struct {
        const char* situation;
        gid_t group;
        mode_t mode; // never for "other", as on a serial device
        std::string message;
    } cases[] = {
        {"the group may use it", dialout, 0660,
         denied + ": Die Schnittstelle gehört der Gruppe " + name + ". Abhilfe: sudo usermod -aG " +
             name + " $USER, danach neu anmelden."},
        {"the group may only write", dialout, 0620,
         denied + " (Gruppe " + name + "). Nur der Administrator kann den Zugriff freigeben."},
        {"the group is root", 0, 0660,
         denied + " (Gruppe root). Nur der Administrator kann den Zugriff freigeben."},
        {"only the owner may", 0, 0600,
         denied + " (Gruppe root). Nur der Administrator kann den Zugriff freigeben."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        ASSERT_EQ(chown(Path().c_str(), info.st_uid, c.group), 0);
        ASSERT_EQ(fchmodat(AT_FDCWD, Path().c_str(), c.mode, 0), 0);
        EXPECT_EQ(ConnectMessageAsNobody(peer.PortName()), c.message);
    }
    EXPECT_TRUE(peer.Received().empty());
}

TEST_F(PortAccessTest, BusyNamesTheProgramHoldingIt) {
    // Another program holds the port exclusively, as serial monitors do.
    const int held = open(Path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(ioctl(held, TIOCEXCL), 0);
    ASSERT_EQ(fchmodat(AT_FDCWD, Path().c_str(), 0666, 0), 0);
    // nobody cannot look into this process's descriptors, so the text goes without a name.
    EXPECT_EQ(ConnectMessageAsNobody(peer.PortName()),
              " Keine Verbindung. " + Path() + " wird von einem anderen Programm benutzt.");

    // Where /proc shows the holder, it is named.
    const pid_t holder = fork();
    if (holder == 0) {
        dup2(held, 0);
        execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(held);
    bool named = false;
    for (int tries = 0; tries < 3000 && !named; ++tries) { // until exec has renamed the child
        const std::string text = device::OpenFailureText(peer.PortName(), EBUSY);
        named = text == " Keine Verbindung. " + Path() + " wird schon benutzt von: sleep (PID " +
                            std::to_string(holder) + ").";
        if (!named) usleep(10000);
    }
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(named);
}

TEST_F(PortAccessTest, TerminalsAndConsolesAreNoPorts) {
    for (const char* name : {"tty", "console", "tty0", "tty1", "tty63"}) {
        EXPECT_TRUE(device::IsUserTerminal(std::string("/dev/") + name)) << name;
        const auto result = device::ConnectProcedure(name, false, nullptr);
        EXPECT_EQ(result.message,
                  std::string(" Keine Verbindung. ") + name + " ist keine serielle Schnittstelle.");
    }
    EXPECT_FALSE(device::IsUserTerminal(Path()));
    EXPECT_FALSE(device::IsUserTerminal("/dev/ttyS0")); // minor 64: a serial port
}

} // namespace
