#!/usr/bin/env bash
# Makes the browser version of Drenchwick: installs what it needs
# (tools/install-deps.sh web), builds the `web` preset in build-web/ (the
# first time also libmpg123 for WebAssembly, kept in build-web/mpg123/), whose
# steps pack gfx/ and sfx/ for the page and lay out the site in
# build-web/site/: the page, the program, its data and the licences, all
# addressed relatively, so the folder can be served from anywhere. Then packs
# the same files into build-web/drenchwick-web.zip and lists their sizes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh" web
cd "$root"

started=$(date +%s.%N)
cmake --preset web >/dev/null
source "$root/tools/compiler-cache.sh"
compiler_cache_build "web build" cmake --build --preset web -j2
built=$(date +%s.%N)

site="$root/build-web/site"
zip="$root/build-web/drenchwick-web.zip"
rm -f "$zip"
(cd "$site" && zip -q -9 -r "$zip" .)

"$root/tools/site-sizes.sh" "$site"
awk -v a="$started" -v b="$built" -v zip="$zip" -v zipSize="$(stat -c %s "$zip")" \
  'BEGIN { printf "make-web: built in %.1f s; %s (%d bytes)\n", b - a, zip, zipSize }'
