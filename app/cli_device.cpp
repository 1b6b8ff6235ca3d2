/*
 * Both commands ignore their arguments, print a German notice to stderr and return 2.
 */
#include "cli_commands.h"

#include <cstdio>

namespace app {

int ListPortsCommand(const Arguments&) {
    std::fputs("--list-ports: noch nicht verfügbar\n", stderr);
    return 2;
}

int ConnectCommand(const Arguments&) {
    std::fputs("--connect: noch nicht verfügbar\n", stderr);
    return 2;
}

} // namespace app
