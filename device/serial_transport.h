#pragma once
// What the serial layer needs of a line: bytes out, bytes in, queues discarded, modem lines,
// time passing. The real line is a terminal descriptor; anything else that can play a line
// (a scripted byte source) plugs in through SetTransportOpener, so the protocol code above
// never knows which one it talks to.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <sys/types.h>
#include <termios.h>

namespace device {

using LineClock = std::chrono::steady_clock;

enum class LineStatus {
    Ok,
    TimedOut, // nothing came, or the line took nothing, before the deadline
    HungUp,   // the device has gone: hang-up, I/O error, unplugged
};

class SerialTransport {
public:
    virtual ~SerialTransport() = default;

    // A number greater than 0 that stands for the open line (the descriptor of a real one).
    virtual int Descriptor() const = 0;
    // Every byte, in order. TimedOut when the line took nothing for stall.
    virtual LineStatus Write(std::span<const std::uint8_t> bytes,
                             std::chrono::milliseconds stall) = 0;
    // Waits until something can be read or the deadline passes, then reads what is there, up
    // to buffer.size() bytes; got says how many.
    virtual LineStatus Read(std::span<std::uint8_t> buffer, std::size_t& got,
                            LineClock::time_point deadline) = 0;
    virtual void DiscardInput() = 0;
    virtual void DiscardOutput() = 0;
    // TIOCM_DTR or TIOCM_RTS; false when the line has no such modem line.
    virtual bool SetModemLine(int line, bool on) = 0;
    // Time passing on the line while nothing is sent.
    virtual void Pause(std::chrono::milliseconds duration) = 0;
};

struct OpenedLine {
    std::unique_ptr<SerialTransport> transport; // null when the line could not be opened
    int error = 0;                              // errno of the failed open
};

// Opens a line by its path ("/dev/" + name) with these attributes already applied.
using TransportOpener =
    std::function<OpenedLine(const std::string& path, const termios& attributes)>;

// How a terminal line hands bytes to the kernel. A device may take fewer bytes than offered, or
// none for now (EAGAIN); tests wrap the real call to play one that does.
using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
ssize_t WriteToKernel(int fd, const void* data, std::size_t size); // write(2)

// The real opener on terminal devices. The port is held alone while it is open: a second
// opener, this program or another, is refused with EBUSY.
OpenedLine OpenTerminal(const std::string& path, const termios& attributes,
                        WriteCall write = WriteToKernel);

// Replaces how OpenPortWith opens a line; an empty function restores OpenTerminal.
void SetTransportOpener(TransportOpener opener);
OpenedLine OpenLine(const std::string& path, const termios& attributes);

} // namespace device
