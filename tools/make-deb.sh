#!/usr/bin/env bash
# Makes the Debian package of Drenchwick from the `release` preset's build in
# build-release/, with Debian's hardening flags, and prints its path
# (build-release/drenchwick_VERSION_amd64.deb). Installs what it needs first
# (tools/install-deps.sh package).
#
# The player's command, games/drenchwick (launcher/main.cpp), runs the game in
# $XDG_STATE_HOME/drenchwick/game/ beside links to the installed gfx/ and
# sfx/, so ../gfx and Log.txt work unchanged, and shows an alert naming the
# last .error: line when the game fails. tests/package/checkInstalled.sh DEB
# ARTEFACTS checks an installed package on a bare root (the fresh-machine
# check runs it).
# Usage: tools/make-deb.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-release"
"$root/tools/install-deps.sh" package

# Debian's hardening flags, as a Debian build of the package would use them.
# They are given to the `release` preset on the command line, so that they hold
# even when tools/play.sh configured build-release/ first (CMake reads CXXFLAGS
# and LDFLAGS only when it makes a cache); CPPFLAGS holds _FORTIFY_SOURCE.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake --preset release \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build --preset release -j2
rm -f "$build"/drenchwick_*.deb
if ! (cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1); then
  cat "$build/cpack.log" >&2
  echo "make-deb: cpack failed" >&2
  exit 1
fi

packages=("$build"/drenchwick_*.deb)
[ -f "${packages[0]}" ] || {
  echo "make-deb: cpack made no package" >&2
  exit 1
}
echo "${packages[0]}"
