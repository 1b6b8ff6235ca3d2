#!/usr/bin/env bash
# Installs what Trovela needs on Debian 12 and builds it into build/.
# Idempotent: packages already present are not touched, and an unchanged tree builds in seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    g++ cmake ninja-build pkg-config git
    qt6-base-dev libinih-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    gcc-avr avr-libc binutils-avr
    simavr libsimavr-dev libelf-dev avrdude arduino-core-avr
    xvfb xauth xdotool imagemagick strace
    clang clang-format locales fonts-dejavu-core
)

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

# The locale tests run under a German locale, which a fresh machine does not have.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    as_root localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 || echo "Hinweis: de_DE.UTF-8 konnte nicht erzeugt werden"
fi

if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROVELA_WERROR=ON
fi
cmake --build build
