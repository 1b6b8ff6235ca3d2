#!/usr/bin/env bash
# Trovela for another Debian architecture (arm64: Raspberry Pi OS 64 bit), built on this machine
# with Debian's cross toolchain into build-ARCH and run under qemu-user with the ARCH libraries
# of this machine: the tests of the core, the headless commands against the golden outputs of
# the native tests and against the native build, and the package as the native one is checked.
# Usage: tests/install/foreign_arch.sh ARCH
set -euo pipefail
arch=$1
source=$(cd "$(dirname "$0")/../.." && pwd)
build=$source/build-$arch
native=$source/build/trovela
. "$source/tests/install/installed_tree.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Installs the ARCH packages, configures build-ARCH with its tests and builds the program.
"$source/scripts/setup.sh" --arch "$arch"
cmake --build "$build" -j "${TROVELA_JOBS:-$(nproc)}" --target device_tests lang_tests editor_tests
emulator=("qemu-$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)-static" -L /)
trovela=("${emulator[@]}" "$build/trovela")

# The core: devices (with pseudo-terminals for the serial line), language and editor logic.
# qemu-user 7.2 passes line speeds up to 460800 baud only, so the test of the faster ones stays
# with the native build; so do the port-access tests, whose children are new runs of the test
# program, which qemu-user cannot start without binfmt_misc.
"${emulator[@]}" "$build/tests/device/device_tests" --gtest_brief=1 \
    --gtest_filter=-SerialPortTest.EveryStandardRateReachesTheLine:PortAccessTest.* ||
    fail "device_tests ($arch)"
for tests in lang/lang_tests editor/editor_tests; do
    "${emulator[@]}" "$build/tests/$tests" --gtest_brief=1 || fail "$tests ($arch)"
done
echo "ok: device_tests, lang_tests, editor_tests unter qemu ($arch)"

# The headless commands, in a directory whose trovela.ini names no I2C bus, so that they meet
# the simulation whatever this machine has attached.
cd "$scratch"
printf '[Hard]\ni2cBUS=/nonexistent/i2c-bus\n' >trovela.ini
version=$(cmake -DSOURCE_DIR="$source" -DPRINT=ON -P "$source/cmake/Version.cmake")
shown=$("${trovela[@]}" --version) || fail "--version ($arch)"
head -2 <<<"$shown" | tr '\n' ' ' | grep -qF "trovela (Trovela) ${version%% *} Commit $(cut -d' ' -f2 <<<"$version") vom " ||
    fail "--version ($arch): $("${trovela[@]}" --version | head -2)"

# --run and --lab: every program of the native --run tests, with its arguments, prints its
# golden output (and writes its golden display rows).
programs=$source/tests/cli_run/programs
count=0
for program in "$programs"/*.tvp; do
    name=${program%.tvp}
    args=()
    [ -f "$name.args" ] && read -ra args <"$name.args"
    [ -f "$name.lcd" ] && args+=(--lcd "$scratch/display.txt")
    rm -f display.txt
    "${trovela[@]}" --run "$program" --virtual-clock "${args[@]}" >run.out 2>run.err ||
        { cat run.err; fail "--run $(basename "$program") ($arch)"; }
    cmp -s run.out "$name.out" || { diff -u "$name.out" run.out | head -20; fail "$(basename "$program") gibt anderes aus ($arch)"; }
    if [ -f "$name.lcd" ]; then
        cmp -s display.txt "$name.lcd" || fail "$(basename "$program"): anderes Display ($arch)"
    fi
    count=$((count + 1))
done
echo "ok: $count Programme mit --run (auch --lab, --lcd) wie ihre Golden-Ausgaben ($arch)"

# --record on the virtual clock: the same values and the same diagram as the native build.
recordings=(
    'TY --duration 10_Sekunden --channel A_und_B-Eingang --lab Heizung'
    'XY --y (B-A)-Eingang --rate Schnell --seconds 3 --lab RC-Glied'
    'BIT --duration 2_Sekunden --lab Schalter --inputs 5'
)
for recording in "${recordings[@]}"; do
    read -ra words <<<"$recording"
    words=("${words[@]//_/ }")
    "$native" --record "${words[@]}" --virtual-clock --image native.png >native.txt ||
        fail "--record ${words[*]} (nativ)"
    "${trovela[@]}" --record "${words[@]}" --virtual-clock --image foreign.png >foreign.txt ||
        fail "--record ${words[*]} ($arch)"
    [ -s native.txt ] || fail "--record ${words[*]}: keine Messwerte"
    cmp -s native.txt foreign.txt || fail "--record ${words[*]}: andere Messwerte ($arch)"
    cmp -s native.png foreign.png || fail "--record ${words[*]}: anderes Diagramm ($arch)"
done
echo "ok: ${#recordings[@]} Aufzeichnungen mit --record wie die native ($arch)"

# The package, checked as the native one.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >cpack.log 2>&1 ||
    { cat cpack.log; fail "cpack -G DEB ($arch)"; }
deb=$(ls "$scratch"/out/trovela_*.deb)
echo "Paket: $(basename "$deb")"
check_package "$deb" "$source"
echo "PASS: $(basename "$deb")"
