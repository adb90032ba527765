#!/usr/bin/env bash
# Builds Drenchwick and starts it. The game opens its pictures and music by
# paths that begin with "../", so it runs from build/, one level below here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh" play
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRENCHWICK_TESTS=OFF >/dev/null
cmake --build "$root/build" --target drenchwick -j"$(nproc)"
cd "$root/build"
exec ./drenchwick "$@"
