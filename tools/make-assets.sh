#!/usr/bin/env bash
# Re-makes every data file of the game from its source: the pictures in gfx/
# from the pixel art in tools/images/art/, the music in sfx/ from the tune in
# tools/music/tune.txt, both built with the `dev` preset in build/.
# Usage: tools/make-assets.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh" test
"$root/tools/make-images.sh"
"$root/tools/make-music.sh"
