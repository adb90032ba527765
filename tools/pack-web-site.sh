#!/usr/bin/env bash
# Finishes the browser version's site around its built program: packs the
# game's data (DATA/gfx and DATA/sfx) for the program's file system into
# SITE/drenchwick.data, with its table of contents SITE/drenchwick-data.js,
# copies the page (web/page/: index.html and its scripts) beside them, and
# writes SITE/site.json, the one list of the site's files: every file in SITE
# with its size in bytes and its SHA-256 (hex), the ones the page's loader
# fetches marked with how it hands each to the program. With the sizes the
# page tells a file of the site that is missing or cut short (a broken
# upload) from a fault of the game; the browser tests and the page benchmark
# read the same list.
#
# site.json: {"files": [{"name": N, "size": BYTES, "sha256": HEX, "load": HOW}, ...]}
# HOW is "package" (the data package), "wasm" (the program) or "script" (run
# in the order listed), and absent for the files the browser fetches through
# the page itself (the page, its scripts, the licences). Readers ignore
# fields they do not know, so a file may carry more.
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

python3 - "$site" <<'PYTHON'
import hashlib, json, os, sys
site = sys.argv[1]
# The files the page's loader fetches, in the order it hands them over: the
# data package and the WebAssembly, then the scripts, the package's table of
# contents before the program that reads it.
loaded = [("drenchwick.data", "package"), ("drenchwick.wasm", "wasm"),
          ("drenchwick-data.js", "script"), ("drenchwick.js", "script")]
listed = "site.json"
others = sorted(name for name in os.listdir(site)
                if os.path.isfile(os.path.join(site, name))
                and name not in dict(loaded) and not name.startswith(listed))

def describe(name):
    digest = hashlib.sha256()
    with open(os.path.join(site, name), "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return {"name": name, "size": os.path.getsize(os.path.join(site, name)),
            "sha256": digest.hexdigest()}

for name, _ in loaded:
    if not os.path.isfile(os.path.join(site, name)):
        sys.exit(f"pack-web-site: {site} has no {name}")
files = [dict(describe(name), load=how) for name, how in loaded] + [describe(name) for name in others]
# One file a line, so that a person can read it and diff two sites.
text = '{"files": [\n' + ",\n".join("  " + json.dumps(file) for file in files) + "\n]}\n"
with open(os.path.join(site, listed + ".new"), "w", encoding="utf-8") as out:
    out.write(text)
os.replace(os.path.join(site, listed + ".new"), os.path.join(site, listed))
PYTHON
