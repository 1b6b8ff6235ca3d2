#!/usr/bin/env bash
# Installs, builds and starts Trovela; arguments are passed on (for example a program file).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
exec "$here/build/app/trovela" "$@"
