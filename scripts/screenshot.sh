#!/usr/bin/env bash
# Takes the README's screenshots from the real window on an X server (Xvfb): the program page
# running an example, and the I/O page with its lamps and meters.
# Usage: scripts/screenshot.sh [TROVELA_BINARY] [OUTPUT_DIRECTORY]
#   defaults: build/trovela, data/screenshots
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
binary=$(realpath "${1:-$here/build/trovela}")
out=$(realpath -m "${2:-$here/data/screenshots}")
mkdir -p "$out"

if [ -z "${SCREENSHOT_INSIDE_X:-}" ]; then
    for tool in xvfb-run xauth xdotool import; do
        command -v "$tool" >/dev/null || { echo "$tool fehlt (scripts/setup.sh installiert es)" >&2; exit 1; }
    done
    SCREENSHOT_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$binary" "$out"
fi

# An empty working directory: no trovela.ini of the developer's, no I2C bus, the simulation.
workdir=$(mktemp -d)
printf '[Hard]\ni2cBUS=/nonexistent/i2c-bus\n' >"$workdir/trovela.ini"
program=$here/examples/lauflicht.tvp
cd "$workdir"
LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 "$binary" "$program" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; rm -rf "$workdir"' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Trovela - " | head -1)
[ -n "$window" ] || { echo "kein Trovela-Fenster nach 20 s" >&2; exit 1; }
xdotool windowfocus --sync "$window"

shoot() {
    sleep 1.5 # the window paints, the meters settle
    import -window "$window" "$out/$1.png"
    echo "$out/$1.png"
}
# The example runs while the shots are taken: the marked line, its output, the lamps it lights.
xdotool key --window "$window" --clearmodifiers alt+s
sleep 3
shoot programm
xdotool key --window "$window" --clearmodifiers alt+e
shoot ein-ausgaenge
