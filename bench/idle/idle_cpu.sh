#!/usr/bin/env bash
# Idle CPU of the real window, page by page: starts trovela on Xvfb, shows each page by its
# mnemonic, lets it settle and reads the process's CPU time, threads and context switches from
# /proc over a measuring window.
# Usage: idle_cpu.sh TROVELA_BINARY [SECONDS_PER_PAGE] [README_TO_UPDATE] [--sizes]
# --sizes: only the I/O page, at the default size on 1024 x 768, and made as large as the
# screen (as maximising does) on 1920 x 1080 and on 3840 x 2160 at scale factor 2; then, as the
# yardstick, a bare Qt window whose one number changes every 50 ms (bench/startup/bare_window);
# the README's second table.
set -uo pipefail
binary=$(realpath "$1")
seconds=${2:-10}
readme=${3:-}
mode=${4:-}

# One run: IDLE_SCREEN, IDLE_SCALE, IDLE_FILL (window as large as the screen) and IDLE_PAGES
# ("key:name" pairs) say what; IDLE_WINDOW names the window, IDLE_ARGS are the program's
# arguments; prints one table row a page.
if [ -n "${IDLE_BENCH_INSIDE_X:-}" ]; then
    workdir=$(mktemp -d)
    trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$workdir"' EXIT
    (cd "$workdir" && XDG_CONFIG_HOME="$workdir" QT_QPA_PLATFORM=xcb \
        QT_SCALE_FACTOR="${IDLE_SCALE:-1}" exec "$binary" ${IDLE_ARGS:-} >/dev/null 2>&1) &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "${IDLE_WINDOW:-Trovela Amber Kite}" |
        head -1)
    [ -n "$window" ] || { echo "kein Fenster" >&2; exit 1; }
    xdotool windowfocus --sync "$window"
    if [ -n "${IDLE_FILL:-}" ]; then
        read -r sw sh < <(xdotool getdisplaygeometry)
        xdotool windowmove "$window" 0 0 windowsize "$window" "$sw" "$sh"
    fi
    ticks=$(getconf CLK_TCK)
    cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
    switches() {
        local total=0 n
        for f in /proc/"$pid"/task/*/status; do
            n=$(awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s }' "$f" 2>/dev/null)
            total=$((total + ${n:-0}))
        done
        echo "$total"
    }
    threads() { ls /proc/"$pid"/task | wc -l; }
    for page in $IDLE_PAGES; do
        key=${page%%:*}
        name=${page#*:}
        xdotool key --window "$window" --clearmodifiers "alt+$key"
        sleep 2
        c0=$(cpu_ticks)
        s0=$(switches)
        t0=$(date +%s.%N)
        sleep "$seconds"
        c1=$(cpu_ticks)
        s1=$(switches)
        t1=$(date +%s.%N)
        awk -v c="$((c1 - c0))" -v hz="$ticks" -v s="$((s1 - s0))" -v a="$t0" -v b="$t1" \
            -v n="$(threads)" -v p="${IDLE_LABEL:-}$name" \
            'BEGIN { d = b - a; printf "| %s | %.2f | %.0f | %d |\n", p, 100 * c / hz / d, s / d, n }'
    done
    exit 0
fi

# run SCREEN SCALE FILL LABEL PAGES...
run() {
    local screen=$1 scale=$2 fill=$3 label=$4
    shift 4
    IDLE_BENCH_INSIDE_X=1 IDLE_SCALE="$scale" IDLE_FILL="$fill" IDLE_LABEL="$label" \
        IDLE_PAGES="$*" xvfb-run -a -s "-screen 0 ${screen}x24" bash "$0" "$binary" "$seconds"
}

if [ "$mode" = "--sizes" ]; then
    marker="idle sizes table"
    header="| window | CPU (% of one core) | context switches per s | threads |"
    rows=$(run 1024x768 1 "" "default size, " "e:&Ein-/Ausgänge"
        run 1920x1080 1 1 "1920 × 1080, " "e:&Ein-/Ausgänge"
        run 3840x2160 2 1 "3840 × 2160 scale 2, " "e:&Ein-/Ausgänge"
        bare="$(dirname "$binary")/bench/startup/bare_window"
        if [ -x "$bare" ]; then
            binary=$(realpath "$bare") IDLE_WINDOW=bare_window IDLE_ARGS="--tick 50" \
                run 1920x1080 1 1 "1920 × 1080, bare Qt window, one number every 50 ms" "e:"
        fi)
else
    marker="idle table"
    header="| page | CPU (% of one core) | context switches per s | threads |"
    rows=$(run 1024x768 1 "" "" "t:&Trovela" "e:&Ein-/Ausgänge" "y:T&Y-Schreiber" \
        "x:&XY-Schreiber" "b:&Bit-Schreiber" "p:&Programm")
fi
echo "$rows"

if [ -n "$readme" ]; then
    table="$header
|---|---|---|---|
$rows"
    TABLE="$table" MARKER="$marker" python3 - "$readme" <<'PY'
import os, re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
marker = os.environ["MARKER"]
begin, end = "<!-- %s -->" % marker, "<!-- /%s -->" % marker
block = begin + "\n" + os.environ["TABLE"] + "\n" + end
if begin in text:
    text = re.sub(re.escape(begin) + ".*?" + re.escape(end), lambda m: block, text, flags=re.S)
else:
    text += "\n" + block + "\n"
open(path, "w", encoding="utf-8").write(text)
PY
fi
