#pragma once
// Finding the serial ports that really exist, from the kernel's device model.
#include <string>
#include <vector>

namespace device {

// Where the tty class and the device nodes are; tests point them at a temporary tree.
void SetDeviceRoots(const std::string& sysClassTty, const std::string& dev);
void ResetDeviceRoots();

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
