#!/usr/bin/env bash
# Builds the Debian package build/trovela_<version>_<arch>.deb; install it with
#   sudo apt install ./build/trovela_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --package
cd build
cpack -G DEB
