#pragma once
// The connect behind --connect and the --port of --run and --record. A command line has no
// start page and no simulation to fall back on: its messages name the upload command.
#include "device/detection.h"

#include <functional>

#include <string>

namespace cli {

// Connects as the window's button does; show gets the notes on the way (the Ctrl line).
device::ConnectResult ConnectPort(const std::string& port, bool ctrl,
                                  const std::function<void(const std::string&)>& show);

} // namespace cli
