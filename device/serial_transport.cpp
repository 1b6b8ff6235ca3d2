#include "serial_transport.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace device {
namespace {

int MillisecondsUntil(LineClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - LineClock::now());
    return left.count() < 0 ? -1 : static_cast<int>(left.count());
}

// Waits for events on fd until the deadline. Ok when they came, HungUp when the device went.
LineStatus WaitFor(int fd, short events, LineClock::time_point deadline) {
    for (;;) {
        const int left = MillisecondsUntil(deadline);
        if (left < 0) return LineStatus::TimedOut;
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LineStatus::HungUp;
        if (n == 0) return LineStatus::TimedOut;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return LineStatus::HungUp;
        if (p.revents & events) return LineStatus::Ok;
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

// The descriptor stays non-blocking, so open does not wait for a carrier and no call can
// hang; every wait is a poll with a deadline.
class TerminalTransport : public SerialTransport {
public:
    TerminalTransport(int fd, WriteCall write) : fd_(fd), write_(std::move(write)) {}
    // The exclusive flag belongs to the terminal, not to this descriptor: left set, it outlives
    // the close while any other process keeps the terminal open, and the port stays refused.
    ~TerminalTransport() override {
        ioctl(fd_, TIOCNXCL);
        close(fd_);
    }

    int Descriptor() const override { return fd_; }

    // A USB serial device has a handful of write buffers and refuses with EAGAIN when they
    // are taken; the rest of the unit goes out as soon as the line takes it again.
    LineStatus Write(std::span<const std::uint8_t> bytes,
                     std::chrono::milliseconds stall) override {
        while (!bytes.empty()) {
            const ssize_t n = write_(fd_, bytes.data(), bytes.size());
            if (n > 0) {
                bytes = bytes.subspan(static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN) return LineStatus::HungUp;
            const LineStatus ready = WaitFor(fd_, POLLOUT, LineClock::now() + stall);
            if (ready != LineStatus::Ok) return ready;
        }
        return LineStatus::Ok;
    }

    LineStatus Read(std::span<std::uint8_t> buffer, std::size_t& got,
                    LineClock::time_point deadline) override {
        got = 0;
        for (;;) {
            const LineStatus ready = WaitFor(fd_, POLLIN, deadline);
            if (ready != LineStatus::Ok) return ready;
            const ssize_t n = read(fd_, buffer.data(), buffer.size());
            if (n > 0) {
                got = static_cast<std::size_t>(n);
                return LineStatus::Ok;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            return LineStatus::HungUp; // end of file on a terminal: it was hung up
        }
    }

    void DiscardInput() override { tcflush(fd_, TCIFLUSH); }
    void DiscardOutput() override { tcflush(fd_, TCOFLUSH); }

    bool SetModemLine(int line, bool on) override {
        return ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line) == 0;
    }

    void Pause(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(duration);
    }

private:
    const int fd_;
    const WriteCall write_;
};

TransportOpener& Opener() {
    static TransportOpener opener;
    return opener;
}

// One program per port: a second one would interleave its bytes with ours, and each would read
// the other's replies. The lock is taken before the line is touched, so a refused opener has
// changed neither its settings nor its queues. flock refuses every program that asks for it,
// root included, and every Trovela asks; TIOCEXCL makes the kernel refuse any further open of
// the terminal, by whatever program, to all but root. Returns 0, or EBUSY when the port is held.
// Where no lock can be had for another reason, the exclusive flag alone guards the port.
int TakeAlone(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return EBUSY;
    ioctl(fd, TIOCEXCL);
    return 0;
}

} // namespace

ssize_t WriteToKernel(int fd, const void* data, std::size_t size) {
    return write(fd, data, size);
}

OpenedLine OpenTerminal(const std::string& path, const termios& attributes, WriteCall write) {
    const int fd = AboveZero(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd < 1) return {nullptr, errno};
    // A name that leads to an ordinary file or another device must not receive command bytes.
    if (!isatty(fd)) {
        close(fd);
        return {nullptr, ENOTTY};
    }
    if (const int busy = TakeAlone(fd)) {
        close(fd);
        return {nullptr, busy};
    }
    tcflush(fd, TCIOFLUSH);
    tcsetattr(fd, TCSANOW, &attributes);
    return {std::make_unique<TerminalTransport>(fd, std::move(write)), 0};
}

void SetTransportOpener(TransportOpener opener) {
    Opener() = std::move(opener);
}

OpenedLine OpenLine(const std::string& path, const termios& attributes) {
    return Opener() ? Opener()(path, attributes) : OpenTerminal(path, attributes);
}

} // namespace device
