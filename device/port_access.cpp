/*
 * Explains in German why a serial port could not be opened, and tells whether a path is a terminal
 * the user may be working at. An error number picks the sentence; a refused permission adds what
 * the device's group and mode say, a busy port the processes found holding it under /proc. Devices
 * are compared by device number rather than by path, so links and second names count as the same
 * device. Whatever cannot be looked up makes the answer less detailed instead of raising an error.
 */
#include "port_access.h"

#include "serial_port.h"

#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace device {
namespace {

constexpr unsigned kConsoleMajor = 4; // tty0..tty63; the minors above are serial ports
constexpr unsigned kLastVirtualConsole = 63;
constexpr unsigned kAuxMajor = 5; // /dev/tty (0) and /dev/console (1)

// The device number of the controlling terminal (field 7 of /proc/self/stat), 0 for none.
dev_t ControllingTerminal() {
    std::ifstream in("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in field 2 may hold blanks and parentheses: count from its end.
    const auto end = stat.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(stat.substr(end + 1));
    std::string state, ppid, pgrp, session;
    long long tty = 0;
    // Fields 1 and 2 are already cut off, and the four words skip fields 3 to 6. If the read
    // breaks off early, tty stays 0, which means no terminal.
    fields >> state >> ppid >> pgrp >> session >> tty;
    return static_cast<dev_t>(tty);
}

bool IsConsoleDevice(dev_t device) {
    const unsigned major = ::major(device), minor = ::minor(device);
    // Major 4 is shared: 4:1 is the console tty1, while 4:64 is the serial port ttyS0 and must not
    // count as a console.
    if (major == kConsoleMajor) return minor <= kLastVirtualConsole;
    return major == kAuxMajor && minor <= 1;
}

// Joining the device's group helps only when that group may read and write it; the group
// root is never one to join: it would give the user far more than the port.
std::string PermissionCause(const std::string& path) {
    const std::string base = "Keine Berechtigung für " + path;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return base + ".";
    const group* entry = getgrgid(info.st_gid);
    // A group without an entry in the group database is shown by its number.
    const std::string group = entry ? entry->gr_name : std::to_string(info.st_gid);
    const bool groupMayUse = (info.st_mode & S_IRGRP) != 0 && (info.st_mode & S_IWGRP) != 0;
    // A device of mode 0660 with an ordinary group gets the usermod advice below; with mode 0600,
    // or with group root, joining would not help or would give too much, so only the administrator
    // is named.
    if (info.st_gid == 0 || !groupMayUse)
        return base + " (Gruppe " + group + "). Nur der Administrator kann den Zugriff freigeben.";
    return base + ": Die Schnittstelle gehört der Gruppe " + group +
           ". Abhilfe: sudo usermod -aG " + group + " $USER, danach neu anmelden.";
}

// Empty when the process has ended in the meantime.
std::string CommandName(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

bool OpensDevice(const std::string& pid, dev_t device) {
    const std::string fdDir = "/proc/" + pid + "/fd";
    DIR* dir = opendir(fdDir.c_str());
    if (!dir) return false; // another user's process: not ours to see
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        struct stat info {};
        if (entry->d_name[0] == '.') continue;
        const std::string fd = fdDir + "/" + entry->d_name;
        // stat follows the descriptor's link to the open file itself, so the device is recognised
        // whatever name the process opened it by.
        if (stat(fd.c_str(), &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == device) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

std::string Holders(const std::string& path) {
    std::string text;
    for (const PortHolder& holder : PortHolders(path)) {
        if (!text.empty()) text += ", ";
        text += holder.name + " (PID " + std::to_string(holder.pid) + ")";
    }
    return text;
}

} // namespace

bool IsUserTerminal(const std::string& path) {
    const std::string name = path.starts_with("/dev/") ? path.substr(5) : path;
    if (name == "tty" || name == "console") return true;
    unsigned number = 0;
    const char* digits = name.data() + 3;
    const char* end = name.data() + name.size();
    if (name.starts_with("tty") && digits != end) {
        const auto parsed = std::from_chars(digits, end, number);
        // The whole rest must be a number: "tty5" is a console by name, "ttyS0" stops at the S,
        // and "tty64" is above the range. The last two go on to the check of the device.
        if (parsed.ec == std::errc{} && parsed.ptr == end && number <= kLastVirtualConsole)
            return true;
    }
    // Under any other name (a link, a pts): decided by the device itself.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return false;
    const dev_t controlling = ControllingTerminal();
    // The test against 0 keeps "no controlling terminal" from being compared as a device number.
    // The second half catches the pts of a terminal window.
    return IsConsoleDevice(info.st_rdev) || (controlling != 0 && info.st_rdev == controlling);
}

// Goes through the processes in /proc and lists those with the device open. Processes whose
// descriptors this user may not read are passed over, so an empty list does not prove that the
// port is free.
std::vector<PortHolder> PortHolders(const std::string& path) {
    std::vector<PortHolder> holders;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return holders;
    DIR* proc = opendir("/proc");
    if (!proc) return holders;
    const pid_t self = getpid();
    while (const dirent* entry = readdir(proc)) {
        const std::string pid = entry->d_name;
        pid_t number = 0;
        const auto parsed = std::from_chars(pid.data(), pid.data() + pid.size(), number);
        // Only entries that are a number throughout are processes. This program is left out so
        // that it never names itself as the holder.
        if (parsed.ec != std::errc{} || parsed.ptr != pid.data() + pid.size() || number == self)
            continue;
        if (OpensDevice(pid, info.st_rdev)) holders.push_back({number, CommandName(pid)});
    }
    closedir(proc);
    return holders;
}

std::string OpenFailureCause(const std::string& given, int error) {
    const std::string port = PortNameUnderDev(given);
    const std::string path = "/dev/" + port;
    switch (error) {
    case kNotASerialPort:
    case ENOTTY:
        return port + " ist keine serielle Schnittstelle.";
    case EACCES:
    case EPERM:
        return PermissionCause(path);
    case EBUSY: {
        const std::string holders = Holders(path);
        // The search runs after the failed open: the holder may belong to another user or may have
        // let go by now, so the sentence has to work without a name.
        if (holders.empty()) return path + " wird von einem anderen Programm benutzt.";
        return path + " wird schon benutzt von: " + holders + ".";
    }
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO:
        return path + " ist nicht (mehr) vorhanden. Ist das Gerät angeschlossen?";
    default:
        // Empty tells OpenFailureText that there is no cause to add to its general sentence.
        return {};
    }
}

std::string OpenFailureText(const std::string& port, int error) {
    const std::string cause = OpenFailureCause(port, error);
    // Starts with a blank so that it can be appended to a text already there.
    return " Keine Verbindung." + (cause.empty() ? cause : " " + cause);
}

} // namespace device
