#!/usr/bin/env bash
# Runs atspi_check.py in an X server of its own and a D-Bus session of its own, where the
# AT-SPI bus and registry start on demand.
# Debian's own python3, which has the GObject bindings.
# Usage: atspi_check.sh TROVELA_BINARY
# Exit 0: passed, 1: failed, 77: skipped because a tool is missing.
set -uo pipefail
for tool in xvfb-run xauth xdotool dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool fehlt"; exit 77; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    { echo "SKIP: Atspi für Python fehlt (python3-pyatspi)"; exit 77; }
exec xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- \
    /usr/bin/python3 "$(dirname "$0")/atspi_check.py" "$1"
