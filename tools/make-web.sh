#!/usr/bin/env bash
# Makes the browser version of Drenchwick: builds the `web` preset in
# build-web/ (libmpg123 for WebAssembly first, once), packs gfx/ and sfx/ for
# the page, and lays out the site in build-web/site/ (the page, the program,
# its data and the licences, all addressed relatively, so the folder can be
# served from anywhere) and the same files in build-web/drenchwick-web.zip.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh" web
cd "$root"
# Debian's emscripten runs its optimiser with Node.js modules from here.
export NODE_PATH=/usr/share/nodejs

seconds() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(seconds)" 'BEGIN { printf "%.1f s", b - a }'; }

started=$(seconds)
cmake --preset web >/dev/null
cmake --build --preset web -j2
echo "make-web: build $(elapsed "$started")"

site="$root/build-web/site"
rm -rf "$site"
mkdir -p "$site"

# The program opens "../gfx/..." and "../sfx/..." from /game/run, as the
# desktop's does from its build folder: the data goes to /game/gfx and /game/sfx.
packed=$(seconds)
python3 /usr/share/emscripten/tools/file_packager.py "$site/drenchwick.data" \
  --preload "$root/gfx@/game/gfx" "$root/sfx@/game/sfx" \
  --js-output="$site/drenchwick-data.js" >/dev/null
echo "make-web: data packed in $(elapsed "$packed")"

cp web/index.html build-web/drenchwick.js build-web/drenchwick.wasm "$site/"
cp LICENSE "$site/LICENSE.txt"
cp build-web/mpg123/share/COPYING "$site/COPYING-libmpg123.txt"

rm -f build-web/drenchwick-web.zip
(cd "$site" && zip -q -9 -r "$root/build-web/drenchwick-web.zip" .)

total=0
compressed=0
for file in "$site"/*; do
  size=$(stat -c %s "$file")
  gzipped=$(gzip -9 -c "$file" | wc -c)
  printf '  %-26s %9d bytes, %9d gzip-compressed\n' "$(basename "$file")" "$size" "$gzipped"
  total=$((total + size))
  compressed=$((compressed + gzipped))
done
printf '  %-26s %9d bytes, %9d gzip-compressed\n' "the site" "$total" "$compressed"
echo "make-web: $site and build-web/drenchwick-web.zip ($(stat -c %s build-web/drenchwick-web.zip) bytes)" \
  "in $(elapsed "$started")"
