#!/usr/bin/env bash
# Makes the Debian package of Drenchwick from the `release` preset's build in
# build-release/ and prints its path. Installs what it needs first
# (tools/install-deps.sh package).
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
