#!/usr/bin/env bash
# Prints the size of every file of the browser version's site, as it is and
# compressed with gzip -9 (as a server would send it), and the site's totals.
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
