#!/usr/bin/env bash
# The Debian package as a teacher installs it: built by cpack, its Depends and files checked,
# installed with dpkg into a scratch root, and started through its desktop entry with a program
# file on an X server, as a double click in the file manager does.
# Usage: debian_package.sh BUILD_DIR SOURCE_DIR
# Exit 0: passed, 1: failed, 77: skipped because no X server could be started.
set -euo pipefail
build=$1
source=$2
. "$source/tests/install/installed_tree.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$scratch"/out/trovela_*.deb)
echo "Paket: $(basename "$deb")"

# Depends names what the program links and what it loads or runs without linking it, and this
# Debian has each in the version asked for.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
IFS=',' read -ra entries <<<"$depends"
names=" "
for entry in "${entries[@]}"; do
    name=$(awk '{print $1}' <<<"$entry")
    names+="$name "
    version=$(sed -n 's/.*(>= \(.*\)).*/\1/p' <<<"$entry")
    installed=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || fail "$name ist kein installiertes Paket"
    if [ -n "$version" ]; then
        dpkg --compare-versions "$installed" ge "$version" || fail "$name $installed < $version"
    fi
done
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libinih1 libstdc++6 libc6 \
    qt6-qpa-plugins qt6-translations-l10n alsa-utils; do
    [[ "$names" == *" $needed "* ]] || fail "Depends fehlt $needed"
done
echo "ok: alle Abhängigkeiten genannt und in diesem Debian erfüllt"

# The package's file list is the install layout under /usr.
expected_files "$source" | cut -d' ' -f1 | sed 's|^|./usr/|' | sort >"$scratch/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$scratch/packaged"
diff -u "$scratch/expected" "$scratch/packaged" || fail "Dateiliste des Pakets weicht ab"
echo "ok: Dateiliste des Pakets"

root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The scratch root has no other package, so its dependencies cannot be met there.
dpkg --root="$root" --force-depends --force-script-chrootless --force-not-root -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
    { cat "$scratch/dpkg.log"; fail "dpkg -i"; }
[ "$(dpkg --root="$root" -s trovela | sed -n 's/^Status: //p')" = "install ok installed" ] ||
    fail "dpkg meldet trovela nicht als installiert"
echo "ok: dpkg --root installiert $(dpkg --root="$root" -L trovela | wc -l) Pfade"
check_installed_tree "$root/usr" "$source"

# Started from its desktop entry with a program file: the window opens with that program.
for tool in xvfb-run xauth xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool fehlt"; exit 77; }
done
program=$root/usr/share/trovela/examples/ampel.tvp
cat >"$scratch/launch.sh" <<LAUNCH
set -u
cd "$scratch"
env -u QT_QPA_PLATFORM PATH="$root/usr/bin:\$PATH" XDG_DATA_DIRS="$root/usr/share:/usr/share" \
    gio launch "$root/usr/share/applications/$app_id.desktop" "$program" &
window=\$(timeout 60 xdotool search --sync --onlyvisible --name "^Trovela - $program\\\$" | head -1)
[ -n "\$window" ] || { echo "kein Fenster \"Trovela - $program\""; exit 1; }
# The icon follows the first paint, so it may come a moment after the window.
for attempt in \$(seq 600); do
    xprop -id "\$window" _NET_WM_ICON | grep -q "_NET_WM_ICON(CARDINAL) = " && break
    [ "\$attempt" = 600 ] && { echo "Fenster ohne Symbol"; exit 1; }
    sleep 0.1
done
kill "\$(xdotool getwindowpid "\$window")"
touch "$scratch/launched"
LAUNCH
xvfb-run -a -s "-screen 0 1024x768x24" bash "$scratch/launch.sh" || fail "Start über den Desktop-Eintrag"
[ -f "$scratch/launched" ] || { echo "SKIP: Xvfb ließ sich nicht starten"; exit 77; }
echo "ok: Desktop-Eintrag startet Trovela mit $(basename "$program"), Fenster mit Symbol"
echo "PASS: $(basename "$deb")"
