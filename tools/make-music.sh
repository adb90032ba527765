#!/bin/sh
# Re-makes sfx/music.mp3 from tools/music/tune.txt: renders the loop with our
# synthesiser and encodes it with Debian's lame.
# Usage: tools/make-music.sh [BUILD_DIR]   (default: build-music beside the sources)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-music}
if [ ! -f "$build/CMakeCache.txt" ]; then
    # The music needs no window libraries; an existing build keeps its own settings.
    cmake -S "$root" -B "$build" -DDRENCHWICK_PROGRAM=OFF >/dev/null
fi
cmake --build "$build" --target make-music -j2
