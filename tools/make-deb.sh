#!/usr/bin/env bash
# Makes the Debian package of Drenchwick from a Release build in build-release/
# and prints its path. Installs what it needs first (tools/install-deps.sh package).
# Usage: tools/make-deb.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-release"
"$root/tools/install-deps.sh" package

# Debian's hardening flags, as a Debian build of the package would use them;
# CMake reads CXXFLAGS and LDFLAGS but not CPPFLAGS (which holds _FORTIFY_SOURCE).
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDRENCHWICK_TESTS=OFF >/dev/null
cmake --build "$build" -j2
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
