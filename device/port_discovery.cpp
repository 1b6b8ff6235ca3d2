#include "port_discovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>
#include <utility>

namespace device {
namespace {

// The kernel's answer: the node opened non-blocking (no wait for a carrier), asked, closed.
UartLine AskKernel(const std::string& devicePath) {
    const int fd = open(devicePath.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {errno, std::nullopt};
    UartLine line;
    serial_struct info{};
    if (ioctl(fd, TIOCGSERIAL, &info) == 0) line.portType = info.type;
    close(fd);
    return line;
}

struct Roots {
    std::string sysClassTty = "/sys/class/tty";
    std::string dev = "/dev";
    UartProbe probe = AskKernel;
};

Roots& CurrentRoots() {
    static Roots roots;
    return roots;
}

// Directory entries in the order the directory lists them, without "." and "..".
std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsSymbolicLink(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string LinkTarget(const std::string& path) {
    char target[PATH_MAX];
    const auto n = readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return {};
    return std::string(target, static_cast<std::size_t>(n));
}

std::string LastComponent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The driver of the hardware behind a tty's device entry. Kernels with the serial-base bus
// put two devices of that bus between the tty and the hardware (port, then controller), and
// the tty's driver link names the bus's "port" driver; the hardware's own driver, which older
// kernels link directly, is then two levels up.
std::string HardwareDriver(const std::string& device) {
    const std::string driver = LinkTarget(device + "/driver");
    if (driver.ends_with("/bus/serial-base/drivers/port"))
        return LastComponent(LinkTarget(device + "/../../driver"));
    return LastComponent(driver);
}

// A class entry links into the device tree; a virtual tty (console, pseudo-terminal) links below
// devices/virtual, so the once-a-second scan can pass it by without asking for a driver it lacks.
bool IsVirtualTty(const std::string& classEntry) {
    char target[PATH_MAX];
    const auto n = readlink(classEntry.c_str(), target, sizeof target);
    return n > 0 && std::string_view(target, static_cast<std::size_t>(n)).find("/virtual/") !=
                        std::string_view::npos;
}

// The standard PC UART driver registers ports without hardware; their line information says
// so with the type "unknown". A port that cannot be opened is not offered, except one that is
// busy: a program holds it exclusively (this one, say, while it is connected there), so it is
// there.
bool UartPresent(const UartLine& line) {
    if (line.openError != 0) return line.openError == EBUSY;
    return line.portType != PORT_UNKNOWN;
}

} // namespace

void SetDeviceRoots(const std::string& sysClassTty, const std::string& dev) {
    CurrentRoots().sysClassTty = sysClassTty;
    CurrentRoots().dev = dev;
}

void SetUartProbe(UartProbe probe) {
    CurrentRoots().probe = probe ? std::move(probe) : AskKernel;
}

void ResetDeviceRoots() {
    CurrentRoots() = Roots{};
}

std::string ListSerialPorts() {
    const Roots& roots = CurrentRoots();
    const std::string base = roots.sysClassTty + "/";
    const std::vector<std::string> entries = ListDirectory(roots.sysClassTty);
    std::vector<std::string> names = entries;

    // Without a device driver a tty is virtual (consoles, pseudo-terminals).
    std::erase_if(names, [&](const std::string& n) {
        return IsVirtualTty(base + n) || !IsDirectory(base + n + "/device/driver");
    });

    std::erase_if(names, [&](const std::string& n) {
        if (!IsSymbolicLink(base + n + "/device")) return false;
        if (HardwareDriver(base + n + "/device") != "serial8250") return false;
        return !UartPresent(roots.probe(roots.dev + "/" + n));
    });

    // Bluetooth serial links have no driver link but are real ports; they come last.
    for (const std::string& n : entries)
        if (n.rfind("rfcomm", 0) == 0) names.push_back(n);

    return ToCommaText(names);
}

std::vector<std::string> ParseCommaText(const std::string& text) {
    std::vector<std::string> entries;
    std::size_t i = 0;
    if (text.empty()) return entries;
    for (;;) {
        std::string entry;
        if (i < text.size() && text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        entry += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += text[i++];
            }
            while (i < text.size() && text[i] != ',')
                ++i;
        } else {
            while (i < text.size() && text[i] != ',')
                entry += text[i++];
        }
        entries.push_back(entry);
        if (i >= text.size()) break;
        ++i; // the comma
    }
    return entries;
}

std::string ToCommaText(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k) text += ',';
        const std::string& n = names[k];
        if (n.find_first_of(" ,\"") == std::string::npos && !n.empty()) {
            text += n;
            continue;
        }
        text += '"';
        for (const char c : n) {
            if (c == '"') text += '"';
            text += c;
        }
        text += '"';
    }
    return text;
}

PortListUpdate UpdatePortList(std::vector<std::string>& shown,
                              const std::vector<std::string>& found) {
    PortListUpdate update;
    const std::size_t oldCount = shown.size();
    const std::size_t newCount = found.size();
    if (oldCount != newCount) {
        shown = found;
        update.replaced = true;
    }
    if ((oldCount == 0 || oldCount != newCount) && newCount > 0) update.select = 0;
    return update;
}

} // namespace device
