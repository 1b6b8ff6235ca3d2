// Why a port cannot be opened, told as the connect procedure tells it: real refusals by the
// kernel, got by an unprivileged child process.
#include "device_reset.h"
#include "pty_peer/pty_peer.h"

#include "device/detection.h"
#include "device/port_access.h"
#include "device/serial_port.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;

constexpr const char* kChildRequest = "TROVELA_PORT_ACCESS_CHILD";

// Starts this program anew as the child that does `what` on port (see ChildActs below); its
// descriptor 3 is out, and 4 is in where given. A child that is only forked would inherit the
// locks that the peer's thread held at that moment, the allocator's among them, and might wait on
// them forever.
pid_t StartChild(const std::string& what, const std::string& port, int out, int in = -1) {
    std::vector<std::string> environment = {std::string(kChildRequest) + "=" + what + ":" + port};
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    // By its own path, so that the child bears the program's name, as a holder's name is shown.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char filter[] = "--gtest_filter=PortAccessChild.DISABLED_ChildActs";
    char disabled[] = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter, disabled, nullptr};
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        if (dup2(out, 3) < 0 || (in >= 0 && dup2(in, 4) < 0)) _exit(126);
        execve(self.c_str(), argv, envp.data());
        _exit(127);
    }
    return child;
}

// What a process of the user nobody gets when it does `what` ("open": a plain open of the port,
// "connect": Trovela's connect) on port.
std::string InChild(const std::string& what, const std::string& port) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = StartChild(what, port, out[1]);
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return text;
}

// The connect message as a process of the user nobody gets it.
std::string ConnectMessageAsNobody(const std::string& port) {
    return InChild("connect", port);
}

// Not a test of its own: the child of StartChild. "hold" opens the port through the serial
// layer, says so on descriptor 3 and holds it until descriptor 4 closes; the others act as the
// user nobody and write what they got on descriptor 3.
TEST(PortAccessChild, DISABLED_ChildActs) {
    const char* given = getenv(kChildRequest);
    ASSERT_NE(given, nullptr) << "runs only as the child of StartChild";
    const std::string request = given;
    const std::string what = request.substr(0, request.find(':'));
    const std::string port = request.substr(request.find(':') + 1);
    if (what == "hold") {
        const char opened = device::OpenPortWith(port, 9600, 8, 1) > 0 ? 'y' : 'n';
        if (write(3, &opened, 1) != 1) _exit(1);
        char end = 0;
        while (read(4, &end, 1) > 0) {
        }
        device::ClosePort();
        _exit(0);
    }
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(1);
    std::string text;
    if (what == "open") {
        const int fd = open(("/dev/" + port).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        text = fd >= 0 ? "opened" : strerror(errno);
        if (fd >= 0) close(fd);
    } else {
        text = device::ConnectProcedure(port, false, nullptr).message;
    }
    const ssize_t n = write(3, text.data(), text.size());
    _exit(n == static_cast<ssize_t>(text.size()) ? 0 : 1);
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

// Another process holding port through the serial layer, as a second Trovela would, until
// Release.
class PortHolder {
public:
    explicit PortHolder(const std::string& port) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        // The child's copy of the release pipe's writing end would keep it from ever closing.
        fcntl(release[1], F_SETFD, FD_CLOEXEC);
        pid_ = StartChild("hold", port, ready[1], release[0]);
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char opened = 'n';
        held_ = read(ready[0], &opened, 1) == 1 && opened == 'y';
        close(ready[0]);
    }
    ~PortHolder() { Release(); }

    bool Held() const { return held_; }
    pid_t Pid() const { return pid_; }
    // Closes the port the way the serial layer does, then ends.
    void Release() {
        if (release_ < 0) return;
        close(release_);
        release_ = -1;
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

// While another process holds the port, it is refused to a plain program (the kernel refuses
// the open) and to a second Trovela, root included (the lock refuses it); both learn that it is
// busy. Once it is closed, anyone may open it again.
TEST_F(PortAccessTest, AHeldPortIsRefusedToEveryoneElseUntilItIsClosed) {
    ASSERT_EQ(fchmodat(AT_FDCWD, Path().c_str(), 0666, 0), 0);
    const auto connect = [this] {
        return device::ConnectProcedure(peer.PortName(), false, nullptr).message;
    };
    std::ifstream comm("/proc/self/comm"); // the holder's too: a new run of this program
    std::string name;
    std::getline(comm, name);

    PortHolder holder(peer.PortName());
    ASSERT_TRUE(holder.Held());
    EXPECT_EQ(InChild("open", peer.PortName()), strerror(EBUSY));
    EXPECT_EQ(ConnectMessageAsNobody(peer.PortName()),
              " Keine Verbindung. " + Path() + " wird von einem anderen Programm benutzt.");
    EXPECT_EQ(connect(), " Keine Verbindung. " + Path() + " wird schon benutzt von: " + name +
                             " (PID " + std::to_string(holder.Pid()) + ").");
    EXPECT_TRUE(peer.Received().empty());

    holder.Release();
    EXPECT_EQ(InChild("open", peer.PortName()), "opened");
    EXPECT_GT(device::OpenPortWith(peer.PortName(), 9600, 8, 1), 0);
}

TEST_F(PortAccessTest, TerminalsAndConsolesAreNoPorts) {
    const std::string folder = ::testing::TempDir();
    const auto outside = device::ConnectProcedure(folder, false, nullptr);
    EXPECT_EQ(outside.message,
              " Keine Verbindung. " + folder + " ist keine serielle Schnittstelle.");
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
