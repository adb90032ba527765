#!/usr/bin/env bash
# Builds Drenchwick and starts it: the `release` preset in build-release/, the
# folder the Debian package is made from too (no tests are built). The game
# opens its pictures and music by paths that begin with "../", so it runs from
# build-release/, one level below here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh" play
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target drenchwick -j"$(nproc)"
cd "$root/build-release"
exec ./drenchwick "$@"
