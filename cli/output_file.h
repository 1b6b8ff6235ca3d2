#pragma once
// The files a headless command writes at its end (--out, --image, --lcd) are checked before it
// runs, so that a long run does not end without them; nothing is written yet, so an old file
// stays until a whole new one replaces it.
#include "device/file_error_text.h"
#include "device/safe_file.h"

#include <cstdio>
#include <string>

namespace cli {

// True for no file or a file that can be saved; false with the reason on stderr.
inline bool CanSave(const std::string& path) {
    if (path.empty()) return true;
    const int err = device::CheckSaveable(path);
    if (err == 0) return true;
    std::fprintf(stderr, " Datei-Fehler: %s kann nicht geschrieben werden (%s)\n", path.c_str(),
                 device::FileErrorText(err).c_str());
    return false;
}

} // namespace cli
