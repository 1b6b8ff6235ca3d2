#!/usr/bin/env bash
# Builds the Debian package build/trovela_<version>_<arch>.deb; install it with
#   sudo apt install ./build/trovela_*.deb
# With --arch ARCH (arm64 for Raspberry Pi OS 64 bit) it cross-builds the package for that
# architecture into build-ARCH/ instead.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
    "") dir=build ;;
    --arch)
        [ -n "${2:-}" ] || { echo "Aufruf: scripts/package.sh [--arch ARCHITEKTUR]" >&2; exit 2; }
        dir=build-$2
        ;;
    *)
        echo "Aufruf: scripts/package.sh [--arch ARCHITEKTUR]" >&2
        exit 2
        ;;
esac
scripts/setup.sh --package "$@"
cd "$dir"
cpack -G DEB
