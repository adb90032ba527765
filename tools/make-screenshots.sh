#!/usr/bin/env bash
# Re-makes the README's screenshots: plays the game under Xvfb with the
# end-to-end playthrough and keeps its title and firing pictures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
"$root/tools/install-deps.sh" test
cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev --target drenchwick closeWindow -j"$(nproc)"
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
GAME="$build/drenchwick" SOURCE="$root" CLOSE_WINDOW="$build/tests/e2e/closeWindow" ARTEFACTS="$shots" \
  bash "$root/tests/e2e/gameplay.sh" playthrough
mkdir -p "$root/docs"
cp "$shots/1-title.png" "$root/docs/title.png"
cp "$shots/6-jets.png" "$root/docs/play.png"
echo "docs/title.png and docs/play.png re-made"
