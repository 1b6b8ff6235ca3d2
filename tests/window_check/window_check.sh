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

window=$(timeout 20 xdotool search --sync --onlyvisible --name "Trovela Amber Kite" | head -1)
[ -n "$window" ] || fail "kein Fenster \"Trovela Amber Kite\" nach 20 s"
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "Fenster $window: ${WIDTH}x${HEIGHT}"

# Screenshots wait for the window to have painted: until two shots in a row are equal.
shoot() {
    local name=$1 previous=""
    for _ in $(seq 1 12); do
        sleep 0.25
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$name.png"
        local sum
        sum=$(identify -format "%#" "$shots/$name.png")
        [ "$sum" = "$previous" ] && return 0
        previous=$sum
    done
    return 0 # the meters move; the last shot is as good as any
}

# Pixels of exactly one colour in a region (geometry WxH+X+Y) of a shot.
count_colour() {
    convert "$shots/$1.png" -crop "$2" +repage -alpha off -fill black +opaque "$3" \
        -fill white -opaque "$3" -colorspace gray -format "%[fx:round(mean*w*h)]" info:
}

shoot start
xdotool key --window "$window" --clearmodifiers alt+e
shoot io
xdotool key --window "$window" --clearmodifiers alt+y
shoot ty

whole="${WIDTH}x${HEIGHT}+0+0"
# The meters sit in the upper half, the lamps below them.
upper="${WIDTH}x$((HEIGHT / 2))+0+0"

lamps_start=$(( $(count_colour start "$whole" "rgb(255,255,0)") + $(count_colour start "$whole" "rgb(128,128,128)") ))
lamps_io=$(( $(count_colour io "$whole" "rgb(255,255,0)") + $(count_colour io "$whole" "rgb(128,128,128)") ))
echo "Lampenfarben: Startseite $lamps_start, Ein-/Ausgänge $lamps_io"
# Eight lamps of at least 12 pixels across, their inner part in the lamp colours.
[ "$lamps_io" -ge $((8 * 80)) ] || fail "keine acht Lampen zu sehen ($lamps_io Pixel)"
[ "$lamps_io" -gt $((lamps_start * 4)) ] || fail "Lampenfarben nicht von der Startseite verschieden"

# Meter faces: the scale area is drawn in the palette's base colour (white here) and the page
# itself is not; two faces of at least 150 x 50 pixels.
face_start=$(count_colour start "$upper" "rgb(255,255,255)")
face_io=$(count_colour io "$upper" "rgb(255,255,255)")
echo "Skalenflächen oben: Startseite $face_start, Ein-/Ausgänge $face_io"
[ "$face_io" -ge $((face_start + 2 * 150 * 50)) ] || fail "keine zwei Messgeräte zu sehen"

# The time recorder's diagram: its grid lines are grey (128, 128, 128), eleven across and
# eleven up on a chart of at least 300 x 200 pixels.
grid_ty=$(count_colour ty "$whole" "rgb(128,128,128)")
echo "Gitterpixel T&Y-Schreiber: $grid_ty"
[ "$grid_ty" -ge $((11 * 200 + 11 * 300)) ] || fail "kein Diagramm auf T&Y-Schreiber zu sehen"

# "Erweitert" twice: the analog-output panel comes and goes, the window returns to its width.
default_width=$WIDTH
# Waits (a loaded machine may take a moment) until the window width passes the test $1.
await_width() {
    for _ in $(seq 1 20); do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        [ "$WIDTH" "$1" "$default_width" ] && return 0
        sleep 0.25
    done
    return 1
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

# "Schalter" from the picker beside "Simulation x10" (Alt+A, then one down from "Sinus"): all
# switches open, and a click on lamp 3 closes and opens its switch again.
xdotool key --window "$window" --clearmodifiers alt+e
xdotool key --window "$window" --clearmodifiers alt+a Down
shoot lab_schalter
states=$(lamp_states lab_schalter)
echo "Schalter gewählt: $states"
[ "$states" = "aus aus aus aus aus aus aus aus" ] || fail "Schalter: Lampen nicht alle aus ($states)"
click_lamp 3 lab_schalter
shoot lab_lamp3_on
states=$(lamp_states lab_lamp3_on)
echo "Lampe 3 angeklickt: $states"
[ "$states" = "aus aus aus an aus aus aus aus" ] || fail "Klick auf Lampe 3 schaltet nicht ein ($states)"
click_lamp 3 lab_lamp3_on
shoot lab_lamp3_off
states=$(lamp_states lab_lamp3_off)
echo "Lampe 3 noch einmal: $states"
[ "$states" = "aus aus aus aus aus aus aus aus" ] || fail "zweiter Klick schaltet nicht aus ($states)"
# Back to "Sinus", where the lamps show channel A again.
xdotool key --window "$window" --clearmodifiers alt+a Up
shoot lab_sinus
lamps_of lab_sinus >/dev/null || fail "Sinus: keine acht Lampen"

# At every size the meters, their bands and the recorder grids are whole.
check_shot() {
    local name=$1
    shift
    convert "$shots/$name.png" -alpha off -depth 8 "rgb:$shots/$name.rgb"
    echo "$name:"
    python3 "$checker" "$shots/$name.rgb" "$WIDTH" "$HEIGHT" "$@" || fail "$name: $*"
}
for size in default 1024x768 1920x1080; do
    if [ "$size" != default ]; then
        # A maximised window: the whole screen from its top-left corner.
        xdotool windowmove --sync "$window" 0 0 2>/dev/null || xdotool windowmove "$window" 0 0
        xdotool windowsize --sync "$window" "${size%x*}" "${size#*x}" 2>/dev/null ||
            xdotool windowsize "$window" "${size%x*}" "${size#*x}"
        sleep 0.5
    fi
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "Größe $size: ${WIDTH}x${HEIGHT}"
    xdotool key --window "$window" --clearmodifiers alt+e
    shoot "io_$size"
    check_shot "io_$size" meters 2
    xdotool key --window "$window" --clearmodifiers alt+y
    shoot "ty_$size"
    check_shot "ty_$size" grid 11 11
    xdotool key --window "$window" --clearmodifiers alt+x
    shoot "xy_$size"
    check_shot "xy_$size" grid 11 11
    xdotool key --window "$window" --clearmodifiers alt+b
    shoot "bit_$size"
    check_shot "bit_$size" grid 11 9
done

echo "PASS: Startseite, Ein-/Ausgänge und Schreiber sichtbar und ganz, Bilder in $shots"
exit 0
