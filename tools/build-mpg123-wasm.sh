#!/usr/bin/env bash
# Builds libmpg123 for WebAssembly from Debian's own source package, the same
# decoder the desktop game links, and installs it (static, decoder only) into
# build-web/mpg123/. A finished installation there is used as it is.
#
# Usage: tools/build-mpg123-wasm.sh [PREFIX]
# Needs emscripten and dpkg-dev (tools/install-deps.sh web).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-$root/build-web/mpg123}
work=$root/build-web/mpg123-work

if [ -f "$prefix/lib/libmpg123.a" ] && [ -f "$prefix/include/mpg123.h" ] &&
  [ -f "$prefix/share/COPYING" ]; then
  echo "libmpg123 for WebAssembly: using $prefix"
  exit 0
fi

started=$(date +%s)
rm -rf "$work"
mkdir -p "$work/apt/cache/archives/partial" "$work/apt/parts"

# The source comes from the archives the machine already installs from, in
# the version of Debian's own libmpg123 package. Their addresses are read from
# the system's lists; a private list and state folder hold the deb-src line,
# so the system's apt configuration is untouched.
version=$(apt-cache policy libmpg123-dev | awk '/Candidate:/ { print $2 }')
if [ -z "$version" ] || [ "$version" = "(none)" ]; then
  echo "build-mpg123-wasm: apt knows no libmpg123-dev (run apt-get update)" >&2
  exit 1
fi
archives=$(
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    awk '
      function emit() { if (binary) for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++) print uris[i], suites[j] }
      /^Types:/ { binary = 0; for (i = 2; i <= NF; i++) if ($i == "deb") binary = 1 }
      /^URIs:/ { nu = 0; for (i = 2; i <= NF; i++) uris[++nu] = $i }
      /^Suites:/ { ns = 0; for (i = 2; i <= NF; i++) suites[++ns] = $i }
      /^$/ { emit(); binary = 0; nu = 0; ns = 0 }
      END { emit() }' "$list"
  done
  if [ -f /etc/apt/sources.list ]; then
    awk '$1 == "deb" && $2 !~ /^\[/ { print $2, $3 }' /etc/apt/sources.list
  fi
)
[ -n "$archives" ] || {
  echo "build-mpg123-wasm: no archive in the system's apt sources" >&2
  exit 1
}

apt_private=(
  -o "Dir::Etc::SourceList=$work/apt/sources.list"
  -o "Dir::Etc::SourceParts=$work/apt/parts"
  -o "Dir::State::Lists=$work/apt/lists"
  -o "Dir::Cache=$work/apt/cache"
  -o "APT::Sandbox::User=root"
  -o "Debug::NoLocking=1"
)
# A version lives in more than one suite, and a mirror may lack a file of one
# of them: each archive is asked in turn until one gives every file.
fetched=""
while read -r uri suite; do
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main" \
    >"$work/apt/sources.list"
  rm -rf "$work/apt/lists" "$work/download"
  mkdir -p "$work/apt/lists/partial" "$work/download"
  apt-get "${apt_private[@]}" update -qq || continue
  # apt checks the .dsc against the signed index; the .dsc names the others.
  if (cd "$work/download" &&
    apt-get "${apt_private[@]}" source --download-only -qq "mpg123=$version" 2>/dev/null); then
    fetched="$uri $suite"
    break
  fi
done <<<"$archives"
[ -n "$fetched" ] || {
  echo "build-mpg123-wasm: no archive gave the source of mpg123 $version" >&2
  exit 1
}
echo "mpg123 $version from $fetched"

dsc=$(ls "$work"/download/mpg123_*.dsc)
# Every file the .dsc lists must be here with the size and SHA-256 it states.
awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $1 "  " $3 }' \
  "$dsc" >"$work/download/SHA256SUMS"
[ -s "$work/download/SHA256SUMS" ] || {
  echo "build-mpg123-wasm: $dsc lists no SHA-256 checksums" >&2
  exit 1
}
(cd "$work/download" && sha256sum --check --strict SHA256SUMS)

# Unpacked with Debian's patches applied; the signature needs a keyring that
# the checksums above make unnecessary.
(cd "$work" && dpkg-source --no-check -x "$dsc" source >/dev/null)

cd "$work/source"
# The optimiser of Debian's emscripten needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs
configure_started=$(date +%s)
# A static library of plain C (generic_fpu: the float decoder, no assembly),
# without loadable modules, network, FIFO or the output buffer's process;
# configure insists on an output module for its programs, so they get the
# dummy one. Only the decoder library is built.
emconfigure ./configure --host=wasm32-unknown-none --prefix="$prefix" \
  --disable-shared --enable-static --disable-modules --with-audio=dummy \
  --with-default-audio=dummy --with-cpu=generic_fpu --disable-largefile \
  --enable-network=no --with-network=none --enable-buffer=no --enable-fifo=no \
  CFLAGS="-O2" >"$work/configure.log" 2>&1 || {
  tail -n 30 "$work/configure.log" >&2
  exit 1
}
make_started=$(date +%s)
emmake make -j2 src/libmpg123/libmpg123.la >"$work/make.log" 2>&1 || {
  tail -n 30 "$work/make.log" >&2
  exit 1
}
rm -rf "$prefix"
mkdir -p "$prefix/lib" "$prefix/include" "$prefix/share"
cp src/libmpg123/.libs/libmpg123.a "$prefix/lib/"
cp src/libmpg123/mpg123.h src/libmpg123/fmt123.h "$prefix/include/"
# The library is LGPL: the site that carries it carries its licence.
cp COPYING "$prefix/share/COPYING"
finished=$(date +%s)

echo "libmpg123 for WebAssembly: $(basename "$dsc" .dsc) into $prefix"
echo "  download and check $((configure_started - started)) s, configure" \
  "$((make_started - configure_started)) s, make $((finished - make_started)) s," \
  "all $((finished - started)) s"
