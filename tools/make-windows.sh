#!/usr/bin/env bash
# Makes the two Windows downloads from the windows preset (build-windows/):
#   build-windows/drenchwick-windows.zip   a folder Drenchwick: Drenchwick.exe,
#                                          game\ with the game and its DLLs, gfx\,
#                                          sfx\, licences\, README.txt
#   build-windows/drenchwick-setup.exe     the same folder as a per-user installer
#                                          (NSIS) with Start menu entries and an
#                                          uninstaller
# and prints their sizes. Installs what it needs (tools/install-deps.sh windows);
# the first run also builds the libraries (tools/build-windows-libs.sh).
# Usage: tools/make-windows.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-windows"
"$root/tools/install-deps.sh" windows
# The windows preset builds the tests too, whose configuration wants the test tools.
"$root/tools/install-deps.sh" test
cd "$root"
cmake --preset windows >/dev/null
source "$root/tools/compiler-cache.sh"
compiler_cache_build "windows build (the downloads)" \
  cmake --build --preset windows --target drenchwick drenchwick-launcher -j"$(nproc)"

# The folder, as package/windows/CMakeLists.txt lays it out, its programs stripped.
stage="$build/downloads"
rm -rf "$stage" "$build/drenchwick-windows.zip" "$build/drenchwick-setup.exe"
cmake --install "$build" --component windows --prefix "$stage/Drenchwick" --strip >/dev/null
# The two DLLs come with their symbols; the player needs none.
x86_64-w64-mingw32-strip --strip-unneeded "$stage/Drenchwick/game/"*.dll

(cd "$stage" && zip -q -r -9 "$build/drenchwick-windows.zip" Drenchwick)

# The installer's lists, from the folder: what to install, where, and what
# the uninstaller removes (folders last, the deepest first, each only when
# empty: a file of the player's stays).
files="$stage/files.nsh"
removals="$stage/removals.nsh"
: >"$files"
: >"$removals"
(cd "$stage/Drenchwick" && find . -type d | sort) | while read -r folder; do
  windowsFolder=${folder#.}
  windowsFolder=${windowsFolder//\//\\}
  echo "SetOutPath \"\$INSTDIR$windowsFolder\"" >>"$files"
  (cd "$stage/Drenchwick/$folder" && find . -maxdepth 1 -type f | sort) | while read -r file; do
    echo "File \"$stage/Drenchwick/${folder#./}/${file#./}\"" >>"$files"
    echo "Delete \"\$INSTDIR$windowsFolder\\${file#./}\"" >>"$removals"
  done
done
(cd "$stage/Drenchwick" && find . -mindepth 1 -type d | sort -r) | while read -r folder; do
  windowsFolder=${folder#.}
  echo "RMDir \"\$INSTDIR${windowsFolder//\//\\}\"" >>"$removals"
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
makensis -V2 -DVERSION="$version" -DICON="$build/package/windows/drenchwick.ico" \
  -DOUTFILE="$build/drenchwick-setup.exe" -DFILES="$files" -DREMOVALS="$removals" \
  "$root/package/windows/installer.nsi"

size() { stat -c %s "$1" | awk '{ printf "%.2f MB (%d bytes)", $1 / 1e6, $1 }'; }
echo "build-windows/drenchwick-windows.zip: $(size "$build/drenchwick-windows.zip")," \
  "the folder $(du -sb "$stage/Drenchwick" | awk '{ printf "%.2f MB", $1 / 1e6 }')"
echo "build-windows/drenchwick-setup.exe: $(size "$build/drenchwick-setup.exe")"
