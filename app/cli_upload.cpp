/*
 * The command ignores its arguments, prints a notice and returns 2.
 */
#include "cli_commands.h"

#include <cstdio>

namespace app {

int UploadCommand(const Arguments&) {
    std::fputs("--upload: noch nicht verfügbar\n", stderr);
    return 2;
}

} // namespace app
