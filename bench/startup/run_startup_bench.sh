#!/usr/bin/env bash
# Start-up bench on a private X server: trovela against a bare Qt window, alternately.
#   bench/startup/run_startup_bench.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=$(realpath "${1:-build}")
rounds=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# An empty working directory: no settings file, as on a fresh machine.
cd "$work"
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 XDG_RUNTIME_DIR="$work/runtime"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/bench/startup/first_paint_bench" "$rounds" "$build/trovela" \
    "$build/bench/startup/bare_window"
