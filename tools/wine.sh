#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of the project's own, never
# the player's ~/.wine: WINEPREFIX when it is set, else build-windows/wine/
# (made at the first run, in about 15 s; later runs share it). Wine's own
# diagnostics are off, and so is its offer to install Mono and Gecko, which
# the game never uses. A program inside a build folder (the nearest folder
# above it with a CMakeCache.txt) finds the DLLs kept at its top, as the game
# there does beside it. The program's output and exit code are Wine's.
# Usage: tools/wine.sh PROGRAM.exe [ARGUMENTS...]
# (the windows preset's CMAKE_CROSSCOMPILING_EMULATOR: ctest runs the tests so)
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ -z "${WINEPATH:-}" ] && [ -f "${1:-}" ]; then
  folder=$(cd "$(dirname "$1")" && pwd)
  while [ "$folder" != / ] && [ ! -f "$folder/CMakeCache.txt" ]; do
    folder=$(dirname "$folder")
  done
  [ "$folder" = / ] || export WINEPATH="Z:$folder"
fi
# The first program makes the prefix; those started beside it (make -j,
# ctest -j) wait for it under a lock rather than start in a half-made one.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot --init >&2 && wineserver --wait || {
        echo "wine.sh: cannot make the Wine prefix $WINEPREFIX" >&2
        exit 1
      }
    fi
  ) 9>"$WINEPREFIX.lock" || exit 1
fi
# Debian's wine runs 64-bit programs with wine64 when there is no wine32.
exec wine "$@"
