#pragma once
// Which names may be opened as a port, and why one could not be: the status text a user
// can act on.
#include <string>
#include <sys/types.h>
#include <vector>

namespace device {

// The "error" of a name that is refused before it is opened.
constexpr int kNotASerialPort = -1;

// The process's controlling terminal, /dev/tty, the console and the virtual consoles: bytes
// for an interface written there land in the user's terminal and leave it raw.
bool IsUserTerminal(const std::string& path);

struct PortHolder {
    pid_t pid = 0;
    std::string name; // the command name from /proc
};

// Other processes that have path open, as far as /proc lets us see.
std::vector<PortHolder> PortHolders(const std::string& path);

// Why port could not be opened, in German, where the error tells it (else empty): no
// permission (with the device's group and the command that grants it, where joining the group
// helps), busy (with the holder), gone, no serial port.
std::string OpenFailureCause(const std::string& port, int error);

// " Keine Verbindung." and the cause.
std::string OpenFailureText(const std::string& port, int error);

} // namespace device
