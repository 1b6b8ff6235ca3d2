#pragma once
// Finding the serial ports that really exist, from the kernel's device model.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace device {

// Where the tty class and the device nodes are; tests point them at a temporary tree.
void SetDeviceRoots(const std::string& sysClassTty, const std::string& dev);
// Back to the real tree and the kernel's line information.
void ResetDeviceRoots();

// What the kernel tells of a UART's device node: errno of a failed open, and the port type of
// its serial line information where the request succeeded (0: no UART behind the port).
struct UartLine {
    int openError = 0;
    std::optional<int> portType;
};
// Asks for the line information of the device node at devicePath. The real one opens the node
// without blocking and without changing its settings; tests put one in its place that plays
// ports a machine at hand may not have. An empty function restores the real one.
using UartProbe = std::function<UartLine(const std::string& devicePath)>;
void SetUartProbe(UartProbe probe);

// Comma text of the port names (entries with blank, comma or quote in double quotes).
std::string ListSerialPorts();

std::vector<std::string> ParseCommaText(const std::string& text);
std::string ToCommaText(const std::vector<std::string>& names);

// The list update run once a second: replaces shown when the count differs and says which
// entry to select (-1: keep the selection).
struct PortListUpdate {
    bool replaced = false;
    int select = -1;
};
PortListUpdate UpdatePortList(std::vector<std::string>& shown,
                              const std::vector<std::string>& found);

} // namespace device
