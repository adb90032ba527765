#!/bin/sh
# Re-makes gfx/font.bmp, gfx/system.bmp and gfx/gfx.bmp from tools/images/art,
# and the browser version's icons web/page/icon-192.png and icon-512.png from gfx/gfx.bmp.
# Builds in the `dev` preset's folder, build/, where the tests check the result.
# Usage: tools/make-images.sh
set -e
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target make-images -j2
