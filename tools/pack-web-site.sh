#!/usr/bin/env bash
# Finishes the browser version's site around its built program: packs the
# game's data (DATA/gfx and DATA/sfx) for the program's file system into
# SITE/drenchwick.data, with its table of contents SITE/drenchwick-data.js,
# copies the page (web/page/: index.html, its scripts, the web app manifest,
# the icons and the service worker) beside them, then packs the files that
# the page's loader fetches (NAME.gz beside each, where gzip pays) and writes
# SITE/site.json, the one list of the site's files: every file in SITE with
# its size in bytes and its SHA-256 (hex), the loaded ones also with their
# packed size (tools/list-web-site.py, which tells the format). With the
# sizes the page tells a file of the site that is missing or cut short (a
# broken upload) from a fault of the game; the service worker keeps the
# files it lists for offline play; the browser tests and the page benchmark
# read the same list.
#
# SITE already holds drenchwick.js, drenchwick.wasm and the licences. The web
# build calls this; the browser tests call it on a damaged copy of the data.
# Usage: tools/pack-web-site.sh SITE [DATA]   (DATA: the source tree's own)
# FILE_PACKAGER names Emscripten's file_packager.py when it is not Debian's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: tools/pack-web-site.sh SITE [DATA]" >&2
  exit 2
fi
site="$(cd "$1" && pwd)"
data="$(cd "${2:-$root}" && pwd)"
packager="${FILE_PACKAGER:-/usr/share/emscripten/tools/file_packager.py}"

# The program opens "../gfx/..." and "../sfx/..." from /game/run, as the
# desktop's does from its build folder.
# The packager's reminder of -sFORCE_FILESYSTEM (which the program has) is
# shown only with its other output, when it fails.
if ! output=$(cd "$site" && python3 "$packager" drenchwick.data \
  --preload "$data/gfx@/game/gfx" "$data/sfx@/game/sfx" --js-output=drenchwick-data.js 2>&1); then
  echo "$output" >&2
  exit 1
fi

cp "$root"/web/page/* "$site/"

python3 "$root/tools/list-web-site.py" "$site"
