#!/usr/bin/env bash
# Finishes the browser version's site around its built program: packs the
# game's data (DATA/gfx and DATA/sfx) for the program's file system into
# SITE/drenchwick.data, with its table of contents SITE/drenchwick-data.js,
# and writes SITE/index.html from web/index.html with the size in bytes of
# every file the page fetches. With the sizes the page tells a file of the
# site that is missing or cut short (a broken upload) from a fault of the
# game, and says which.
# SITE already holds drenchwick.js and drenchwick.wasm. The web build calls
# this; the browser tests call it on a damaged copy of the data.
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

python3 - "$site" "$root/web/index.html" <<'EOF'
import json, os, sys
site, template = sys.argv[1], sys.argv[2]
names = ["drenchwick-data.js", "drenchwick.data", "drenchwick.js", "drenchwick.wasm"]
sizes = {name: os.path.getsize(os.path.join(site, name)) for name in names}
with open(template, encoding="utf-8") as file:
    page = file.read()
marker = "var siteFiles = {};"
if page.count(marker) != 1:
    sys.exit(f"pack-web-site: {template} must hold the line '{marker}' once")
page = page.replace(marker, "var siteFiles = " + json.dumps(sizes) + ";")
with open(os.path.join(site, "index.html.new"), "w", encoding="utf-8") as file:
    file.write(page)
os.replace(os.path.join(site, "index.html.new"), os.path.join(site, "index.html"))
EOF
