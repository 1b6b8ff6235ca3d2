/*
 * Opens a port under /dev as a raw line at a given speed, sends bytes and reads them back singly
 * with a time-out. The descriptor is held from constructor to destructor.
 */
#include "raw_line.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

speed_t SpeedOf(int baud) {
    switch (baud) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 115200:
        return B115200;
    default:
        return B0;
    }
}

} // namespace

RawLine::RawLine(const std::string& port, int baud) {
    fd_ = open(("/dev/" + port).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return;
    termios t{};
    cfmakeraw(&t);
    t.c_cflag |= CREAD | CLOCAL;
    cfsetispeed(&t, SpeedOf(baud));
    cfsetospeed(&t, SpeedOf(baud));
    tcsetattr(fd_, TCSANOW, &t);
    // Drops bytes queued before this open, so Receive does not return them as an answer.
    tcflush(fd_, TCIOFLUSH);
}

RawLine::~RawLine() {
    if (fd_ >= 0) close(fd_);
}

void RawLine::Send(std::vector<std::uint8_t> bytes) {
    [[maybe_unused]] const auto n = write(fd_, bytes.data(), bytes.size());
}

std::optional<std::uint8_t> RawLine::Receive(int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    // Time-out (0) and error (-1) both count as no byte.
    if (poll(&p, 1, timeoutMs) != 1) return std::nullopt;
    std::uint8_t byte = 0;
    if (read(fd_, &byte, 1) != 1) return std::nullopt;
    return byte;
}
