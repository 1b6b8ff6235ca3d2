#include "serial_port.h"

#include "port_access.h"
#include "serial_transport.h"
#include "settings.h"

#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <utility>

namespace device {
namespace {

// line and ready are set and cleared together. lost is true only while line is null, because
// DropConnection closes before it sets the flag and every open clears it first.
struct SerialState {
    std::unique_ptr<SerialTransport> line; // the open port, null when none
    int ready = 0;                         // its descriptor once its parameters were applied
    bool connected = false;
    bool lost = false; // a failed exchange ended the connection, and nobody has heard yet
    int openError = 0; // why the last open failed
};

// A port that takes nothing for this long is as good as gone: the exchange has failed.
constexpr std::chrono::milliseconds kDrainDeadline{1000};

SerialState& State() {
    static SerialState state;
    return state;
}

// termios takes its own B constants, so the rate is looked up here. 250000 is not in the list and
// becomes B9600; so does 0, which keeps B0, the request to hang up, from ever being set.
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
    // With both at zero a read returns at once with whatever is there. The waiting is left to poll
    // in the transport, which takes a read of 0 bytes after poll reported input for a hang-up.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, SpeedFor(baud));
    cfsetospeed(&t, SpeedFor(baud));
    return t;
}

std::string PortNameUnderDev(const std::string& given) {
    constexpr std::string_view kDev = "/dev/";
    return given.starts_with(kDev) ? given.substr(kDev.size()) : given;
}

int OpenPortWith(const std::string& name, int baud, int dataBits, int stopBits) {
    ClosePort();
    SerialState& s = State();
    const std::string path = "/dev/" + PortNameUnderDev(name);
    // A path outside /dev (a file, a folder) is no port; "/dev/" in front of it would only
    // make the message name a path that does not exist.
    if (PortNameUnderDev(name).starts_with('/') || IsUserTerminal(path)) {
        s.openError = kNotASerialPort;
        return 0;
    }
    OpenedLine line = OpenLine(path, LineAttributes(baud, dataBits, stopBits));
    s.openError = line.error;
    if (!line.transport) return 0;
    s.line = std::move(line.transport);
    s.ready = s.line->Descriptor();
    s.line->DiscardOutput();
    s.line->DiscardInput();
    return s.ready;
}

int OpenPort(const std::string& name) {
    const Settings& settings = CurrentSettings();
    return OpenPortWith(name, settings.baudrate, settings.databits, settings.stopbits);
}

int LastOpenError() {
    return State().openError;
}

// openError is left alone, so LastOpenError still answers after a close.
void ClosePort() {
    SerialState& s = State();
    s.line.reset();
    s.ready = 0;
    s.connected = false;
    s.lost = false;
}

void DropConnection() {
    ClosePort();
    // Must follow ClosePort, which clears the flag.
    State().lost = true;
}

bool TakeConnectionLost() {
    return std::exchange(State().lost, false);
}

bool SendBytes(std::span<const std::uint8_t> bytes) {
    SerialTransport* line = State().line.get();
    if (!line) return false;
    // The deadline limits time without progress, not the whole unit: 2400 bytes at 9600 baud 8N1
    // need about 2.5 s and still succeed while the line keeps taking bytes. A time-out also drops
    // the port, since part of the unit may already be out.
    if (line->Write(bytes, kDrainDeadline) == LineStatus::Ok) return true;
    DropConnection();
    return false;
}

// The result is not passed on; a failure shows only through TakeConnectionLost or the cleared port
// state.
void SendByte(std::uint8_t value) {
    SendBytes({&value, 1});
}

std::size_t ReceiveBytes(std::uint8_t* buffer, std::size_t count, unsigned timeoutMs) {
    // Fixed once, so bytes arriving in pieces do not extend the wait. If 3 of 4 bytes come first,
    // the next read asks for 1 at buffer + 3 with the same deadline.
    const auto deadline = LineClock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t got = 0;
    while (got < count) {
        SerialTransport* line = State().line.get();
        if (!line) break;
        std::size_t n = 0;
        const LineStatus status = line->Read({buffer + got, count - got}, n, deadline);
        got += n;
        if (status == LineStatus::HungUp) DropConnection();
        if (status != LineStatus::Ok) break;
    }
    return got;
}

// A time-out and a hang-up both give -1, but only the hang-up closes the port.
int ReceiveByte() {
    PauseLine(std::chrono::milliseconds(5));
    std::uint8_t byte = 0;
    return ReceiveBytes(&byte, 1, 500) == 1 ? byte : -1;
}

int QueryByte(std::uint8_t command) {
    // Has to precede the command; after it, a quick reply could be discarded too.
    FlushInput();
    if (!SendBytes({&command, 1})) return -1;
    return ReceiveByte();
}

void FlushInput() {
    if (SerialTransport* line = State().line.get()) line->DiscardInput();
}

void FlushOutput() {
    if (SerialTransport* line = State().line.get()) line->DiscardOutput();
}

void PauseLine(std::chrono::milliseconds duration) {
    if (SerialTransport* line = State().line.get())
        line->Pause(duration);
    else
        std::this_thread::sleep_for(duration);
}

namespace {
bool SetModemLine(int line, bool on) {
    SerialTransport* port = State().line.get();
    return port && State().ready > 0 && port->SetModemLine(line, on);
}
} // namespace

bool SetDTR(bool on) {
    return SetModemLine(TIOCM_DTR, on);
}
bool SetRTS(bool on) {
    return SetModemLine(TIOCM_RTS, on);
}

int PortDescriptor() {
    return State().line ? State().line->Descriptor() : 0;
}
int PortReady() {
    return State().ready;
}

bool IsConnected() {
    return State().connected;
}
// Opening leaves the flag false; only a caller sets it true.
void SetConnected(bool connected) {
    State().connected = connected;
}

} // namespace device
