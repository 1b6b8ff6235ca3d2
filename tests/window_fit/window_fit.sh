#!/usr/bin/env bash
# The real window on screens from 800 x 600 up, at scale factors 1 to 2: it must open wholly on
# the screen (its top edge, where a title bar goes, not above it), and, made as large as the
# screen (as maximising does), stay exactly that large instead of insisting on its own width.
# Usage: window_fit.sh TROVELA_BINARY
# Exit 0: passed, 1: failed, 77: skipped because no X server could be started.
set -uo pipefail
binary=$(realpath "$1")

for tool in Xvfb xdotool xauth; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool fehlt"; exit 77; }
done

# "WIDTH HEIGHT X Y" of the window, from xdotool's shell output.
geometry() {
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$WIDTH $HEIGHT $X $Y"
}

# Waits (bounded) until the window reports the wanted size; prints what it reports last.
await_size() {
    local window=$1 want_w=$2 want_h=$3 g
    for _ in $(seq 100); do
        g=$(geometry "$window")
        set -- $g
        [ "$1" = "$want_w" ] && [ "$2" = "$want_h" ] && break
        sleep 0.1
    done
    echo "$g"
}

check_one() {
    local screen_w=$1 screen_h=$2 scale=$3 display=$4
    Xvfb ":$display" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >/dev/null 2>&1 &
    local xpid=$!
    local workdir
    workdir=$(mktemp -d)
    for _ in $(seq 50); do
        DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break
        sleep 0.1
    done
    (cd "$workdir" && DISPLAY=":$display" XDG_CONFIG_HOME="$workdir" QT_QPA_PLATFORM=xcb \
        QT_SCALE_FACTOR="$scale" exec "$binary" >"$workdir/log" 2>&1) &
    local pid=$!
    local window status=0
    window=$(DISPLAY=":$display" timeout 30 xdotool search --sync --onlyvisible \
        --name "Trovela Amber Kite" | head -1)
    if [ -z "$window" ]; then
        echo "FAIL ${screen_w}x${screen_h} scale $scale: kein Fenster"
        status=1
    else
        local w h x y
        read -r w h x y < <(DISPLAY=":$display" geometry "$window")
        if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$screen_w" ] ||
            [ $((y + h)) -gt "$screen_h" ]; then
            echo "FAIL ${screen_w}x${screen_h} scale $scale: geöffnet bei ${w}x${h}+${x}+${y}"
            status=1
        fi
        DISPLAY=":$display" xdotool windowmove "$window" 0 0 windowsize "$window" \
            "$screen_w" "$screen_h"
        read -r w h x y < <(DISPLAY=":$display" await_size "$window" "$screen_w" "$screen_h")
        if [ "$w" != "$screen_w" ] || [ "$h" != "$screen_h" ]; then
            echo "FAIL ${screen_w}x${screen_h} scale $scale: bildschirmgroß ${w}x${h}"
            status=1
        fi
        [ $status = 0 ] && echo "ok ${screen_w}x${screen_h} scale $scale"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
    rm -rf "$workdir"
    return $status
}

# Opens the window on a 1920 x 1080 screen with the given arguments and settings folder and
# prints its width.
opened_width() {
    local display=$1 config=$2
    shift 2
    Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    local xpid=$!
    for _ in $(seq 50); do
        DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break
        sleep 0.1
    done
    (cd "$config" && DISPLAY=":$display" XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb \
        QT_SCALE_FACTOR=1 exec "$binary" "$@" >/dev/null 2>&1) &
    local pid=$!
    local window w h x y
    window=$(DISPLAY=":$display" timeout 30 xdotool search --sync --onlyvisible \
        --name "Trovela Amber Kite" | head -1)
    [ -n "$window" ] && read -r w h x y < <(DISPLAY=":$display" geometry "$window")
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
    echo "${w:-0}"
}

# The zoom: from the command line, else from the user's settings; a zoom out of range is a
# usage error before any window opens.
check_zoom() {
    local display=$1 config status=0
    config=$(mktemp -d)
    local plain zoomed kept
    plain=$(opened_width "$display" "$config")
    zoomed=$(opened_width $((display + 1)) "$config" --zoom 200)
    mkdir -p "$config/trovela"
    printf '[Fenster]\nZoom=150\n' >"$config/trovela/fenster.ini"
    kept=$(opened_width $((display + 2)) "$config")
    if [ "$plain" -le 0 ] || [ $((zoomed * 10)) -lt $((plain * 19)) ] ||
        [ $((kept * 10)) -lt $((plain * 14)) ] || [ "$kept" -ge "$zoomed" ]; then
        echo "FAIL Zoom: Breite 100 % $plain, --zoom 200 $zoomed, gespeichert 150 % $kept"
        status=1
    fi
    "$binary" --zoom 301 2>"$config/err"
    local code=$?
    if [ $code != 2 ] || ! grep -q -- "--zoom" "$config/err"; then
        echo "FAIL --zoom 301 endet mit $code: $(cat "$config/err")"
        status=1
    fi
    rm -rf "$config"
    [ $status = 0 ] && echo "ok Zoom: $plain, $zoomed, $kept"
    return $status
}

# A display number of our own, away from those xvfb-run and other tests pick.
base=$((200 + $$ % 500))
failed=0
n=0
for screen in "800 600" "1024 768" "1920 1080"; do
    for scale in 1 1.5 2; do
        # shellcheck disable=SC2086
        check_one $screen "$scale" $((base + n)) || failed=1
        n=$((n + 1))
    done
done
check_zoom $((base + n)) || failed=1
exit $failed
