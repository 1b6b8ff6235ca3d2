// The serial commands of the command line: the port list and one connect attempt.
#include "commands.h"
#include "port_connection.h"

#include "device/port_discovery.h"
#include "device/serial_port.h"
#include "device/settings.h"

#include <cstdio>

namespace cli {

int ListPortsCommand(const Arguments& args) {
    if (!args.empty()) {
        std::fputs("Aufruf: trovela --list-ports\n", stderr);
        return 2;
    }
    for (const std::string& name : device::ParseCommaText(device::ListSerialPorts()))
        std::puts(name.c_str());
    return 0;
}

int ConnectCommand(const Arguments& args) {
    std::string port;
    bool ctrl = false;
    bool usage = true;
    for (const std::string& arg : args) {
        if (arg == "--ctrl" && !ctrl) {
            ctrl = true;
        } else if (port.empty() && !arg.empty() && arg.rfind("--", 0) != 0) {
            port = arg;
            usage = false;
        } else {
            usage = true;
            break;
        }
    }
    if (usage) {
        std::fputs("Aufruf: trovela --connect PORT [--ctrl]\n", stderr);
        return 2;
    }
    // The same serial parameters and command bytes as the window; the I2C bus and its
    // greeting are the window's business.
    device::ReadSettings();
    const device::ConnectResult result = ConnectPort(
        port, ctrl, [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
    std::puts(result.message.c_str());
    device::ClosePort();
    return result.connected ? 0 : 1;
}

} // namespace cli
