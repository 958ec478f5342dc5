#!/usr/bin/env bash
# Renders the application icon's PNG sizes from its SVG drawings. The PNGs are
# committed, so building and installing never need this script or rsvg-convert
# (Debian package librsvg2-bin); run it again after changing a drawing.
# The small sizes have drawings of their own on a pixel grid: scaled down, the
# large drawing's tilted stamp and stroked digits turn to a red smudge.
set -euo pipefail
cd "$(dirname "$0")"

drawing_for() {
  case "$1" in
    16) echo stampel-16.svg ;;
    22) echo stampel-22.svg ;;
    24) echo stampel-24.svg ;;
    *) echo stampel.svg ;;
  esac
}

for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$(drawing_for "$size")" -o "${size}x${size}/stampel.png"
done
