#!/usr/bin/env bash
# The Debian package as a teacher installs it: built by cpack, its Depends, files, version and
# lintian's verdict checked, installed with dpkg into a scratch root over the build of the
# commit before, and started through its desktop entry with a program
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

check_package "$deb" "$source"
version=$(dpkg-deb -f "$deb" Version)

# The commit before yields a lower version, and a source archive of a commit the same version
# as its checkout.
version_of() { cmake -DSOURCE_DIR="$1" -DPRINT=ON -P "$source/cmake/Version.cmake" | cut -d' ' -f1; }
git clone -q --shared "$source" "$scratch/clone"
[ "$(version_of "$scratch/clone")" = "$version" ] || fail "Klon hat nicht die Version $version"
git -C "$scratch/clone" reset -q --hard HEAD~1
previous=$(version_of "$scratch/clone")
dpkg --compare-versions "$version" gt "$previous" || fail "$version ist nicht neuer als $previous"
archive=$("$source/scripts/source_archive.sh" "$scratch/clone")
mkdir "$scratch/unpacked"
tar -xzf "$archive" -C "$scratch/unpacked"
[ "$(version_of "$scratch/unpacked"/trovela-*)" = "$previous" ] || fail "Quellarchiv von $previous hat eine andere Version"
echo "ok: $previous (Commit davor, auch aus dem Quellarchiv) < $version"

# Installed over the package of the commit before (its control file says so), the new one
# replaces it.
dpkg-deb -R "$deb" "$scratch/old"
sed -i "s/^Version: .*/Version: $previous/" "$scratch/old/DEBIAN/control"
dpkg-deb -b "$scratch/old" "$scratch/old.deb" >/dev/null
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The scratch root has no other package, so its dependencies cannot be met there.
for package in "$scratch/old.deb" "$deb"; do
    dpkg --root="$root" --force-depends --force-script-chrootless --force-not-root -i "$package" >"$scratch/dpkg.log" 2>&1 ||
        { cat "$scratch/dpkg.log"; fail "dpkg -i $package"; }
done
grep -qF "trovela ($version) over ($previous)" "$scratch/dpkg.log" || { cat "$scratch/dpkg.log"; fail "kein Update"; }
[ "$(dpkg --root="$root" -s trovela | sed -n 's/^Status: //p')" = "install ok installed" ] ||
    fail "dpkg meldet trovela nicht als installiert"
[ "$(dpkg --root="$root" -s trovela | sed -n 's/^Version: //p')" = "$version" ] || fail "nicht $version installiert"
echo "ok: dpkg --root ersetzt $previous durch $version, $(dpkg --root="$root" -L trovela | wc -l) Pfade"
check_installed_tree "$root/usr" "$source" "$root/etc"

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
