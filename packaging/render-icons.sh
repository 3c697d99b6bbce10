#!/usr/bin/env bash
# Renders the PNG icons from the scalable one. The PNGs are kept in the repository so that
# building and installing need no SVG renderer; run this after changing the SVG.
# Needs rsvg-convert (scripts/install-packaging-deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 256; do
  rsvg-convert -w "$size" -h "$size" io.github.kelvo.Kelvo.svg -o "icons/${size}x${size}.png"
done
