/*
 * The command ignores its arguments, prints a notice and returns 2.
 */
#include "cli_commands.h"

#include <cstdio>

namespace app {

int RunCommand(const Arguments&) {
    std::fputs("--run: noch nicht verfügbar\n", stderr);
    return 2;
}

} // namespace app
