#!/usr/bin/env bash
# Installs what building and running Trovela needs, builds only the program and starts it;
# arguments are passed on (for example a program file).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" --program
exec "$here/build/trovela" "$@"
