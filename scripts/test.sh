#!/usr/bin/env bash
# Installs, builds and runs every test: formatting, then the whole ctest suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

echo "Formatierung prüfen..."
git ls-files '*.cpp' '*.h' '*.c' | grep -v '^firmware/.*\.hex$' | xargs -r clang-format --dry-run -Werror

cd build
ctest --output-on-failure -j "$(nproc)" "$@"
