#include "serial_port.h"

#include "settings.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace device {
namespace {

struct SerialState {
    int descriptor = 0; // negative after a failed open, which counts as no port
    int ready = 0;      // the descriptor once its line parameters were applied
    bool connected = false;
};

SerialState& State() {
    static SerialState state;
    return state;
}

speed_t SpeedFor(int baud) {
    switch (baud) {
    case 50:
        return B50;
    case 75:
        return B75;
    case 110:
        return B110;
    case 134:
        return B134;
    case 150:
        return B150;
    case 200:
        return B200;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 1800:
        return B1800;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 500000:
        return B500000;
    case 576000:
        return B576000;
    case 921600:
        return B921600;
    case 1000000:
        return B1000000;
    case 1152000:
        return B1152000;
    case 1500000:
        return B1500000;
    case 2000000:
        return B2000000;
    case 2500000:
        return B2500000;
    case 3000000:
        return B3000000;
    case 3500000:
        return B3500000;
    case 4000000:
        return B4000000;
    default:
        return B9600; // an unsupported rate falls back to the interface's usual speed
    }
}

tcflag_t CharacterSize(int dataBits) {
    switch (dataBits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

using Clock = std::chrono::steady_clock;

// Waits until the port is readable or the deadline passes; false on time-out or hang-up.
bool WaitReadable(int fd, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (p.revents & POLLIN) return true;
        return false; // POLLHUP, POLLERR, POLLNVAL: the port has gone away
    }
}

// Descriptor 0 stands for "no port", yet open() returns it when stdin was closed; such a
// port moves to a higher descriptor, and 0 is free again.
int AboveZero(int fd) {
    if (fd != 0) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 1);
    close(fd);
    return moved;
}

} // namespace

// The attribute set is built from zero rather than edited from the port's current one, so
// nothing a previous program left behind survives; this also leaves HUPCL off, and closing
// the port then keeps DTR up instead of resetting an attached Arduino.
termios LineAttributes(int baud, int dataBits, int stopBits) {
    termios t{};
    t.c_iflag = 0;
    t.c_oflag = 0;
    t.c_lflag = 0;
    t.c_cflag = CREAD | CLOCAL | CharacterSize(dataBits) | (stopBits == 2 ? CSTOPB : 0);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, SpeedFor(baud));
    cfsetospeed(&t, SpeedFor(baud));
    return t;
}

int OpenPortWith(const std::string& name, int baud, int dataBits, int stopBits) {
    ClosePort();
    const std::string path = "/dev/" + name;
    SerialState& s = State();
    s.descriptor = AboveZero(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (s.descriptor < 1) return 0;
    // A name that leads to an ordinary file or another device must not receive command bytes.
    if (!isatty(s.descriptor)) {
        ClosePort();
        return 0;
    }
    const termios t = LineAttributes(baud, dataBits, stopBits);
    tcflush(s.descriptor, TCIOFLUSH);
    tcsetattr(s.descriptor, TCSANOW, &t);
    s.ready = s.descriptor;
    tcflush(s.descriptor, TCOFLUSH);
    tcflush(s.descriptor, TCIFLUSH);
    return s.descriptor;
}

int OpenPort(const std::string& name) {
    const Settings& settings = CurrentSettings();
    return OpenPortWith(name, settings.baudrate, settings.databits, settings.stopbits);
}

void ClosePort() {
    SerialState& s = State();
    if (s.descriptor > 0) close(s.descriptor);
    s.descriptor = 0;
    s.ready = 0;
    s.connected = false;
}

void SendByte(std::uint8_t value) {
    if (State().descriptor > 0) {
        [[maybe_unused]] const auto written = write(State().descriptor, &value, 1);
    }
}

int ReceiveByte() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int fd = State().descriptor;
    if (fd <= 0) return -1;
    const auto deadline = Clock::now() + std::chrono::milliseconds(500);
    while (WaitReadable(fd, deadline)) {
        std::uint8_t byte = 0;
        const auto n = read(fd, &byte, 1);
        if (n == 1) return byte;
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        return -1;
    }
    return -1;
}

std::size_t ReceiveBytes(std::uint8_t* buffer, std::size_t count, unsigned timeoutMs) {
    const int fd = State().descriptor;
    if (fd <= 0) return 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t got = 0;
    while (got < count && WaitReadable(fd, deadline)) {
        const auto n = read(fd, buffer + got, count - got);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        else
            break;
    }
    return got;
}

void FlushInput() {
    if (State().descriptor > 0) tcflush(State().descriptor, TCIFLUSH);
}

void FlushOutput() {
    if (State().descriptor > 0) tcflush(State().descriptor, TCOFLUSH);
}

namespace {
bool SetModemLine(int line, bool on) {
    const int fd = State().ready;
    if (fd <= 0) return false;
    return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0;
}
} // namespace

bool SetDTR(bool on) {
    return SetModemLine(TIOCM_DTR, on);
}
bool SetRTS(bool on) {
    return SetModemLine(TIOCM_RTS, on);
}

int PortDescriptor() {
    return State().descriptor > 0 ? State().descriptor : 0;
}
int PortReady() {
    return State().ready;
}

bool IsConnected() {
    return State().connected;
}
void SetConnected(bool connected) {
    State().connected = connected;
}

} // namespace device
