/*
 * Builds a measurement file's name; outside continuous mode it depends on the prefix alone and so
 * repeats from run to run.
 */
#include "file_names.h"

#include <cstdio>

namespace recorders {

std::string RecordingFileName(std::string_view prefix, bool continuous, std::time_t now) {
    std::string name(prefix);
    if (continuous) {
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[32];
        // tm counts months from 0 and years from 1900, hence the two corrections.
        std::snprintf(stamp, sizeof stamp, "%02d%02d%04d%02d%02d%02d", local.tm_mday,
                      local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min,
                      local.tm_sec);
        name += stamp;
    }
    return name + ".txt";
}

} // namespace recorders
