#!/bin/sh
# Re-makes sfx/music.mp3 from tools/music/tune.txt: renders the loop with our
# synthesiser and encodes it with Debian's lame.
# Builds in the `dev` preset's folder, build/, where the tests check the result.
# Usage: tools/make-music.sh
set -e
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev --target make-music -j2
