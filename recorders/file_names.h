#pragma once
// Names of the measurement files.
#include <ctime>
#include <string>
#include <string_view>

namespace recorders {

// prefix + ".txt", or in continuous mode prefix + the local time as DDMMYYYYhhnnss + ".txt",
// so that every recording of a continuous run keeps its own file.
std::string RecordingFileName(std::string_view prefix, bool continuous, std::time_t now);

} // namespace recorders
