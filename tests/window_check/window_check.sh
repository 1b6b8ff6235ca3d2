#!/usr/bin/env bash
# Starts trovela on an X server, screenshots the start page, the I/O page and the recorders,
# and checks from the pixels that the I/O page shows its lamps and meters and the recorders
# their diagrams; that a lamp of the lab "Schalter" switches its input when clicked; then the
# same at 1024 x 768 and at 1920 x 1080, where every meter face, value
# band and diagram grid must still be whole.
# Usage: window_check.sh TROVELA_BINARY SHOT_DIRECTORY
# Exit 0: passed, 1: failed, 77: skipped because no X server could be started.
set -uo pipefail
binary=$1
shots=$2
mkdir -p "$shots"

if [ -z "${WINDOW_CHECK_INSIDE_X:-}" ]; then
    for tool in xvfb-run xauth xdotool import convert; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool fehlt, kein X-Server für die Fensterprüfung (scripts/setup.sh installiert ihn)"
            exit 77
        fi
    done
    rm -f "$shots/x_started"
    WINDOW_CHECK_INSIDE_X=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
    status=$?
    if [ ! -f "$shots/x_started" ]; then
        echo "SKIP: Xvfb ließ sich nicht starten (xvfb-run endete mit $status)"
        exit 77
    fi
    exit $status
fi

touch "$shots/x_started"
fail() {
    echo "FAIL: $*"
    exit 1
}

# A fresh working directory: no trovela.ini of the developer's.
workdir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$workdir"' EXIT
(cd "$workdir" && QT_QPA_PLATFORM=xcb exec "$binary" >"$shots/trovela.log" 2>&1) &
pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name "Trovela Amber Kite" | head -1)
[ -n "$window" ] || fail "kein Fenster \"Trovela Amber Kite\" nach 60 s"
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "Fenster $window: ${WIDTH}x${HEIGHT}"

# The start page is the reference of the checks below; its shot waits for the window to have
# painted: until two shots in a row are equal.
shoot_settled() {
    local name=$1 previous=""
    for _ in $(seq 1 12); do
        sleep 0.25
        shoot "$name"
        local sum
        sum=$(identify -format "%#" "$shots/$name.png")
        [ "$sum" = "$previous" ] && return 0
        previous=$sum
    done
    return 0
}
shoot() {
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$1.png"
}

# Every other check waits for the state it needs (a page built and painted, a lamp switched),
# however long a loaded machine takes for it: it shoots until the check "$2..." passes on the
# shot $1, and gives up only after a minute. Prints the check's findings of the last shot.
await_shot() {
    local name=$1 deadline=$((SECONDS + 60))
    shift
    for (( ; ; )); do
        shoot "$name"
        if "$@" "$name" >"$shots/$name.found" 2>&1; then
            cat "$shots/$name.found"
            return 0
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            cat "$shots/$name.found"
            return 1
        fi
        sleep 0.2
    done
}

# Pixels of exactly one colour in a region (geometry WxH+X+Y) of a shot.
count_colour() {
    convert "$shots/$1.png" -crop "$2" +repage -alpha off -fill black +opaque "$3" \
        -fill white -opaque "$3" -colorspace gray -format "%[fx:round(mean*w*h)]" info:
}

shoot_settled start

whole="${WIDTH}x${HEIGHT}+0+0"
# The meters sit in the upper half, the lamps below them.
upper="${WIDTH}x$((HEIGHT / 2))+0+0"
lamp_colours() {
    echo $(($(count_colour "$1" "$whole" "rgb(255,255,0)") + $(count_colour "$1" "$whole" "rgb(128,128,128)")))
}
lamps_start=$(lamp_colours start)
# Meter faces: the scale area is drawn in the palette's base colour (white here) and the page
# itself is not.
face_start=$(count_colour start "$upper" "rgb(255,255,255)")

# The I/O page: eight lamps of at least 12 pixels across, their inner part in the lamp
# colours, and two meter faces of at least 150 x 50 pixels.
io_shown() {
    local lamps face
    lamps=$(lamp_colours "$1")
    face=$(count_colour "$1" "$upper" "rgb(255,255,255)")
    echo "Lampenfarben: Startseite $lamps_start, Ein-/Ausgänge $lamps"
    echo "Skalenflächen oben: Startseite $face_start, Ein-/Ausgänge $face"
    [ "$lamps" -ge $((8 * 80)) ] || { echo "keine acht Lampen zu sehen ($lamps Pixel)"; return 1; }
    [ "$lamps" -gt $((lamps_start * 4)) ] || { echo "Lampenfarben nicht von der Startseite verschieden"; return 1; }
    [ "$face" -ge $((face_start + 2 * 150 * 50)) ] || { echo "keine zwei Messgeräte zu sehen"; return 1; }
}
xdotool key --window "$window" --clearmodifiers alt+e
await_shot io io_shown || fail "Ein-/Ausgänge: Lampen und Messgeräte nicht zu sehen"

# The time recorder's diagram: its grid lines are grey (128, 128, 128), eleven across and
# eleven up on a chart of at least 300 x 200 pixels. Its page may still be in the making.
ty_shown() {
    local grid
    grid=$(count_colour "$1" "$whole" "rgb(128,128,128)")
    echo "Gitterpixel T&Y-Schreiber: $grid"
    [ "$grid" -ge $((11 * 200 + 11 * 300)) ]
}
xdotool key --window "$window" --clearmodifiers alt+y
await_shot ty ty_shown || fail "kein Diagramm auf T&Y-Schreiber zu sehen"

# "Erweitert" twice: the analog-output panel comes and goes, the window returns to its width.
default_width=$WIDTH
# Waits (a loaded machine may take a while) until the window geometry passes the test $1, a
# command line evaluated with the window's current WIDTH and HEIGHT; for at most a minute.
await_geometry() {
    local deadline=$((SECONDS + 60))
    for (( ; ; )); do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        eval "$1" && return 0
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.2
    done
}
await_width() {
    await_geometry "[ \"\$WIDTH\" $1 $default_width ]"
}
xdotool key --window "$window" --clearmodifiers alt+e
xdotool key --window "$window" --clearmodifiers ctrl+shift+x
await_width -gt || fail "Erweitert verbreitert das Fenster nicht ($WIDTH)"
wide_width=$WIDTH
xdotool key --window "$window" --clearmodifiers ctrl+shift+x
await_width -eq
echo "Breite mit Analogausgang $wide_width, danach $WIDTH (vorher $default_width)"
[ "$WIDTH" -eq "$default_width" ] || fail "Fenster nach Erweitert nicht auf der Standardbreite"

checker="$(dirname "$0")/shot_check.py"

# The lamps of a shot, one line each: centre x, centre y, "an" or "aus".
lamps_of() {
    convert "$shots/$1.png" -alpha off -depth 8 "rgb:$shots/$1.rgb"
    python3 "$checker" "$shots/$1.rgb" "$WIDTH" "$HEIGHT" lamps
}
# The states of the eight lamps, left to right, as "aus an aus ...".
lamp_states() {
    lamps_of "$1" | awk '{ printf "%s%s", sep, $3; sep = " " }'
}
# Clicks the lamp of input $1 (the centre it has in shot $2), then moves the pointer off the
# row so that no tool tip covers it.
click_lamp() {
    local centre
    centre=$(lamps_of "$2" | sed -n "$(($1 + 1))p")
    [ -n "$centre" ] || fail "Lampe $1 nicht gefunden"
    read -r lx ly _ <<<"$centre"
    xdotool mousemove --sync $((X + lx)) $((Y + ly)) click 1
    xdotool mousemove --sync $((X + 5)) $((Y + HEIGHT - 5))
}

# Whether shot $2 shows the eight lamps in the states $1 ("aus an aus ...").
lamps_are() {
    local states
    states=$(lamp_states "$2")
    echo "Lampen: $states"
    [ "$states" = "$1" ]
}
all_off="aus aus aus aus aus aus aus aus"
lamp3_on="aus aus aus an aus aus aus aus"

# "Schalter" from the picker beside "Simulation x10" (Alt+A, then one down from "Sinus"): all
# switches open, and a click on lamp 3 closes and opens its switch again.
xdotool key --window "$window" --clearmodifiers alt+e
xdotool key --window "$window" --clearmodifiers alt+a Down
await_shot lab_schalter lamps_are "$all_off" || fail "Schalter: Lampen nicht alle aus"
click_lamp 3 lab_schalter
await_shot lab_lamp3_on lamps_are "$lamp3_on" || fail "Klick auf Lampe 3 schaltet nicht ein"
click_lamp 3 lab_lamp3_on
await_shot lab_lamp3_off lamps_are "$all_off" || fail "zweiter Klick schaltet nicht aus"
# Back to "Sinus", where the lamps show channel A again.
xdotool key --window "$window" --clearmodifiers alt+a Up
await_shot lab_sinus lamps_of >/dev/null || fail "Sinus: keine acht Lampen"

# At every size the meters, their bands and the recorder grids are whole.
shot_passes() {
    local name=${*: -1}
    convert "$shots/$name.png" -alpha off -depth 8 "rgb:$shots/$name.rgb"
    echo "$name:"
    python3 "$checker" "$shots/$name.rgb" "$WIDTH" "$HEIGHT" "${@:1:$#-1}"
}
# Page key $1, shot $2, check $3...: the page shows what the check needs. Two recorder pages
# pass the same grid check, so a shot that still shows the page before does not count.
page_before=""
differs_and_passes() {
    [ -z "$page_before" ] ||
        [ "$(identify -format "%#" "$shots/${*: -1}.png")" != "$(identify -format "%#" "$shots/$page_before.png")" ] ||
        return 1
    shot_passes "$@"
}
await_page() {
    local key=$1 name=$2
    shift 2
    xdotool key --window "$window" --clearmodifiers "$key"
    await_shot "$name" differs_and_passes "$@" || fail "$name: $*"
    page_before=$name
}
for size in default 1024x768 1920x1080; do
    if [ "$size" != default ]; then
        # A maximised window: the whole screen from its top-left corner.
        xdotool windowmove --sync "$window" 0 0 2>/dev/null || xdotool windowmove "$window" 0 0
        xdotool windowsize --sync "$window" "${size%x*}" "${size#*x}" 2>/dev/null ||
            xdotool windowsize "$window" "${size%x*}" "${size#*x}"
        await_geometry '[ "${WIDTH}x${HEIGHT}" = "$size" ]' ||
            fail "Fenster nicht auf $size gebracht (${WIDTH}x${HEIGHT})"
    fi
    echo "Größe $size: ${WIDTH}x${HEIGHT}"
    await_page alt+e "io_$size" meters 2
    await_page alt+y "ty_$size" grid 11 11
    await_page alt+x "xy_$size" grid 11 11
    await_page alt+b "bit_$size" grid 11 9
done

echo "PASS: Startseite, Ein-/Ausgänge und Schreiber sichtbar und ganz, Bilder in $shots"
exit 0
