#!/usr/bin/env bash
# Re-makes every data file of the game from its source: the pictures in gfx/
# from the pixel art in tools/images/art/, the music in sfx/ from the tune in
# tools/music/tune.txt. Usage: tools/make-assets.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-assets}"
"$root/tools/install-deps.sh" test
"$root/tools/make-images.sh" "$build"
"$root/tools/make-music.sh" "$build"
