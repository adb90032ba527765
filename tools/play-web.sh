#!/usr/bin/env bash
# Makes the browser version (tools/make-web.sh) and serves build-web/site on
# this machine only, at the address it prints; Ctrl+C stops the server.
# Usage: tools/play-web.sh [PORT]   (8000 by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port=${1:-8000}
"$root/tools/make-web.sh"
echo
echo "Drenchwick in the browser: http://127.0.0.1:$port/"
exec python3 -m http.server --bind 127.0.0.1 --directory "$root/build-web/site" "$port"
