#!/usr/bin/env bash
# Prints the size of every file of the browser version's site, as it is and
# compressed with gzip -9 (as a server would send it), the site's totals, and
# from its site.json what a first visit fetches: the page's files, and the
# program and its data as the page fetches them (packed, or whole where the
# browser cannot unpack).
# Usage: tools/site-sizes.sh [SITE]   (default build-web/site, made by tools/make-web.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="${1:-$root/build-web/site}"
[ -d "$site" ] || {
  echo "site-sizes: no site in $site (run tools/make-web.sh)" >&2
  exit 1
}

total=0
compressed=0
for file in "$site"/*; do
  size=$(stat -c %s "$file")
  gzipped=$(gzip -9 -c "$file" | wc -c)
  printf '  %-24s %9d bytes %9d gzip-compressed\n' "$(basename "$file")" "$size" "$gzipped"
  total=$((total + size))
  compressed=$((compressed + gzipped))
done
printf '  %-24s %9d bytes %9d gzip-compressed\n' "the site" "$total" "$compressed"
python3 - "$site/site.json" <<'PYTHON'
import json, sys
files = json.load(open(sys.argv[1]))["files"]
# The licences are opened only from their links.
page = sum(f["size"] for f in files if "load" not in f and not f["name"].endswith(".txt"))
packed = sum(f.get("gzip", f)["size"] for f in files if "load" in f)
whole = sum(f["size"] for f in files if "load" in f)
print(f"  a first visit fetches about {page + packed} bytes: the page's files {page}, the program "
      f"and its data {packed} packed ({whole} where the browser cannot unpack them)")
PYTHON
