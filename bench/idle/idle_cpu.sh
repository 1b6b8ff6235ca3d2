#!/usr/bin/env bash
# Idle CPU of the real window, page by page: starts trovela on Xvfb, shows each page by its
# mnemonic, lets it settle and reads the process's CPU time, threads and context switches from
# /proc over a measuring window.
# Usage: idle_cpu.sh TROVELA_BINARY [SECONDS_PER_PAGE] [README_TO_UPDATE]
set -uo pipefail
binary=$(realpath "$1")
seconds=${2:-10}
readme=${3:-}

if [ -z "${IDLE_BENCH_INSIDE_X:-}" ]; then
    IDLE_BENCH_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

workdir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$workdir"' EXIT
(cd "$workdir" && QT_QPA_PLATFORM=xcb exec "$binary" >/dev/null 2>&1) &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Trovela Amber Kite" | head -1)
[ -n "$window" ] || { echo "kein Fenster" >&2; exit 1; }
xdotool windowfocus --sync "$window"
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

rows=""
for page in "t:&Trovela" "e:&Ein-/Ausgänge" "y:T&Y-Schreiber" "x:&XY-Schreiber" \
    "b:&Bit-Schreiber" "p:&Programm"; do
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
    row=$(awk -v c="$((c1 - c0))" -v hz="$ticks" -v s="$((s1 - s0))" -v a="$t0" -v b="$t1" \
        -v n="$(threads)" -v p="$name" \
        'BEGIN { d = b - a; printf "| %s | %.2f | %.0f | %d |", p, 100 * c / hz / d, s / d, n }')
    echo "$row"
    rows+="$row"$'\n'
done

if [ -n "$readme" ]; then
    table="| page | CPU (% of one core) | context switches per s | threads |
|---|---|---|---|
${rows%$'\n'}"
    TABLE="$table" python3 - "$readme" <<'PY'
import os, re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
begin, end = "<!-- idle table -->", "<!-- /idle table -->"
block = begin + "\n" + os.environ["TABLE"] + "\n" + end
if begin in text:
    text = re.sub(re.escape(begin) + ".*?" + re.escape(end), lambda m: block, text, flags=re.S)
else:
    text += "\n" + block + "\n"
open(path, "w", encoding="utf-8").write(text)
PY
fi
