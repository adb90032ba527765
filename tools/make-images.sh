#!/bin/sh
# Re-makes gfx/font.bmp, gfx/system.bmp and gfx/gfx.bmp from tools/images/art.
# Usage: tools/make-images.sh [BUILD_DIR]   (default: build-images beside the sources)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-images}
if [ ! -f "$build/CMakeCache.txt" ]; then
    # The images need no window libraries; an existing build keeps its own settings.
    cmake -S "$root" -B "$build" -DDRENCHWICK_PROGRAM=OFF >/dev/null
fi
cmake --build "$build" --target make-images -j2
