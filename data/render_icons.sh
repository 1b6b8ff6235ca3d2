#!/usr/bin/env bash
# Renders the PNG sizes of the application icon from its SVG with rsvg-convert (librsvg2-bin).
# The PNGs are committed, so building needs no SVG renderer; run this after changing the SVG.
# Usage: data/render_icons.sh [TARGET_ICON_ROOT]   (default: data/icons/hicolor)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="${1:-$here/icons/hicolor}"
svg="$here/icons/hicolor/scalable/apps/org.trovela.Trovela.svg"
for size in 16 24 32 48 64 128 256; do
    mkdir -p "$root/${size}x${size}/apps"
    rsvg-convert --width "$size" --height "$size" --output "$root/${size}x${size}/apps/org.trovela.Trovela.png" "$svg"
done
