#!/usr/bin/env bash
# Installs what Trovela needs on Debian 12 and builds it into build/.
#   scripts/setup.sh            everything the test command needs, and builds everything
#   scripts/setup.sh --program  only what building and running the program needs, and builds
#                               only the program (the start command)
#   scripts/setup.sh --package  as --program, plus the tools for `cpack -G DEB`
#   --arch ARCH                 (alone or after --package) the same for another Debian
#                               architecture such as arm64, cross-built into build-ARCH; alone
#                               with what its tests need (run under qemu-user)
# Idempotent: packages already present are not touched, and an unchanged tree builds in seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=all
arch=""
while [ $# -gt 0 ]; do
    case "$1" in
        --program | --package) mode=$1 ;;
        --arch)
            arch=${2:-}
            [ -n "$arch" ] && shift
            ;;
        *) arch=invalid ;;
    esac
    shift
done
if [ "$arch" = invalid ] || { [ -n "$arch" ] && [ "$mode" = --program ]; } ||
    { [ "$mode" = --program ] && [ "$#" -gt 0 ]; }; then
    echo "Aufruf: scripts/setup.sh [--program | --package] [--arch ARCHITEKTUR]" >&2
    exit 2
fi

# Building and running the program: the window needs Qt's xcb plugin, its German texts and a
# font; the signal tone runs speaker-test.
program_packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libinih-dev
    # curve fits of the recordings: nonlinear least squares
    libgsl-dev
    qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core alsa-utils
)
# The Debian package: dpkg-shlibdeps finds the libraries it depends on.
package_packages=(dpkg-dev file)
# The manual page from --help, with German headings from a locale compiled for the build.
package_packages+=(help2man locales)
# Debian's checks of the package.
package_packages+=(lintian)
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

# Another architecture (--arch): Debian's cross compilers, the libraries to link for it beside
# the native ones (multiarch), and qemu-user, which runs its programs here (the manual page
# from --help, the tests). Its tests link GoogleTest, and the test tree's configuration asks for
# the emulated board's library too. libgsl-dev cannot stand beside the native one, so the cross
# build links the library itself and takes the native headers, which are the same everywhere.
foreign_packages() {
    echo "crossbuild-essential-$1 qt6-base-dev:$1 libinih-dev:$1 libgsl27:$1 qemu-user-static"
}
foreign_test_packages() {
    echo "libgtest-dev:$1 libgmock-dev:$1 libsimavr-dev:$1 libelf-dev:$1"
}

packages=("${program_packages[@]}")
[ "$mode" = --program ] || packages+=("${package_packages[@]}")
[ "$mode" = all ] && [ -z "$arch" ] && packages+=("${test_packages[@]}")
if [ -n "$arch" ]; then
    read -ra more <<<"$(foreign_packages "$arch")"
    packages+=("${more[@]}")
    if [ "$mode" = all ]; then
        read -ra more <<<"$(foreign_test_packages "$arch")"
        packages+=("${more[@]}")
    fi
fi

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# What needs root: dpkg must know another architecture before its packages can come from the
# same archive, missing packages, the German locale of the locale tests.
foreign=no
if [ -n "$arch" ] && [ "$arch" != "$(dpkg --print-architecture)" ] &&
    ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    foreign=yes
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
locale=no
if [ "$mode" = all ] && [ -z "$arch" ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    locale=yes
fi

# Without root and without sudo (a Debian installed with a root password), say what to do
# instead of failing with "sudo: command not found".
if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null &&
    { [ $foreign = yes ] || [ ${#missing[@]} -gt 0 ] || [ $locale = yes ]; }; then
    {
        echo "Trovela braucht noch Debian-Pakete; zum Installieren sind Administratorrechte nötig,"
        echo "aber sudo ist nicht installiert. Entweder als root (su - und das root-Passwort):"
        [ $foreign = yes ] && echo "    dpkg --add-architecture $arch"
        if [ ${#missing[@]} -gt 0 ]; then
            echo "    apt-get update"
            echo "    apt-get install --no-install-recommends ${missing[*]}"
        fi
        [ $locale = yes ] && echo "    localedef -i de_DE -c -f UTF-8 de_DE.UTF-8"
        echo "und danach diesen Befehl wieder als $(id -un) aufrufen. Oder sudo einrichten, als root:"
        echo "    apt-get install sudo"
        echo "    usermod -aG sudo $(id -un)"
        echo "dann ab- und wieder anmelden; danach installiert dieser Befehl alles selbst."
    } >&2
    exit 1
fi

[ $foreign = yes ] && as_root dpkg --add-architecture "$arch"
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installiere: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# configure DIR [OPTION...]
configure() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROVELA_WERROR=ON "$@"
}

if [ -n "$arch" ]; then
    # The program, its manual page (made from its --help, under qemu) and, for the test
    # command, the tests that run under qemu; the benchmarks stay native.
    dir=build-$arch
    cross=(--toolchain cmake/DebianCross.cmake -DTROVELA_DEB_ARCH="$arch" -DTROVELA_BUILD_BENCH=OFF)
    if [ "$mode" = all ]; then
        if [ ! -f "$dir/build.ninja" ] || grep -q '^TROVELA_BUILD_TESTS:BOOL=OFF$' "$dir/CMakeCache.txt"; then
            configure "$dir" "${cross[@]}" -DTROVELA_BUILD_TESTS=ON
        fi
    else
        [ -f "$dir/build.ninja" ] || configure "$dir" "${cross[@]}" -DTROVELA_BUILD_TESTS=OFF
    fi
    cmake --build "$dir" --target trovela trovela_docs
    exit 0
fi

if [ "$mode" != all ]; then
    # A build directory that the test command configured keeps its tests; only the program
    # (and for the package its manual page) is built either way.
    [ -f build/build.ninja ] || configure build -DTROVELA_BUILD_TESTS=OFF -DTROVELA_BUILD_BENCH=OFF
    targets=(trovela)
    [ "$mode" = --package ] && targets+=(trovela_docs)
    cmake --build build --target "${targets[@]}"
    exit 0
fi

# The locale tests run under a German locale, which a fresh machine does not have.
if [ $locale = yes ]; then
    as_root localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 || echo "Hinweis: de_DE.UTF-8 konnte nicht erzeugt werden"
fi

# A build directory made by the start command has no tests yet.
if [ ! -f build/build.ninja ] || grep -Eq '^TROVELA_BUILD_(TESTS|BENCH):BOOL=OFF$' build/CMakeCache.txt; then
    configure build -DTROVELA_BUILD_TESTS=ON -DTROVELA_BUILD_BENCH=ON
fi
cmake --build build
