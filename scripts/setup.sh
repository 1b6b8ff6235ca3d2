#!/usr/bin/env bash
# Installs what Trovela needs on Debian 12 and builds it into build/.
#   scripts/setup.sh            everything the test command needs, and builds everything
#   scripts/setup.sh --program  only what building and running the program needs, and builds
#                               only the program (the start command)
#   scripts/setup.sh --package  as --program, plus the tools for `cpack -G DEB`
# Idempotent: packages already present are not touched, and an unchanged tree builds in seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-all}
case "$mode" in
    all | --program | --package) ;;
    *)
        echo "Aufruf: scripts/setup.sh [--program | --package]" >&2
        exit 2
        ;;
esac

# Building and running the program: the window needs Qt's xcb plugin, its German texts and a
# font; the signal tone runs speaker-test.
program_packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libinih-dev
    qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core alsa-utils
)
# The Debian package: dpkg-shlibdeps finds the libraries it depends on.
package_packages=(dpkg-dev file)
# The whole test suite: unit tests and benchmarks, the firmware toolchain and the emulated
# board, the real-window checks, formatting, and the checks of the installed files.
test_packages=(
    git python3
    libgtest-dev libgmock-dev libbenchmark-dev
    gcc-avr avr-libc binutils-avr
    simavr libsimavr-dev libelf-dev avrdude arduino-core-avr
    xvfb xauth xdotool x11-utils imagemagick strace
    clang clang-format libclang-rt-14-dev locales
    libx11-dev libxdamage-dev
    # the screen-reader check: a session bus, the AT-SPI registry and its Python client
    dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    desktop-file-utils appstream shared-mime-info libglib2.0-bin librsvg2-bin
)

packages=("${program_packages[@]}")
[ "$mode" = --program ] || packages+=("${package_packages[@]}")
[ "$mode" = all ] && packages+=("${test_packages[@]}")

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installiere: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

configure() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROVELA_WERROR=ON "$@"
}

if [ "$mode" != all ]; then
    # A build directory that the test command configured keeps its tests; only the program is
    # built either way.
    [ -f build/build.ninja ] || configure -DTROVELA_BUILD_TESTS=OFF -DTROVELA_BUILD_BENCH=OFF
    cmake --build build --target trovela
    exit 0
fi

# The locale tests run under a German locale, which a fresh machine does not have.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    as_root localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 || echo "Hinweis: de_DE.UTF-8 konnte nicht erzeugt werden"
fi

# A build directory made by the start command has no tests yet.
if [ ! -f build/build.ninja ] || grep -Eq '^TROVELA_BUILD_(TESTS|BENCH):BOOL=OFF$' build/CMakeCache.txt; then
    configure -DTROVELA_BUILD_TESTS=ON -DTROVELA_BUILD_BENCH=ON
fi
cmake --build build
