#!/usr/bin/env bash
# Installs the Debian packages that Drenchwick needs, and nothing when they are
# all there already. Usage: tools/install-deps.sh play|test|package|web|engines|windows
set -euo pipefail

# ccache: the compiler cache that every build shares (cmake/compilerCache.cmake),
# test.sh's many builds and the fresh root's, which is lent its folder; a build
# works without it.
play_packages=(build-essential cmake pkg-config libfltk1.3-dev libgl-dev libgl1-mesa-dri
  libopenal-dev libmpg123-dev libsdl2-dev ccache)
# git: copying a checkout into the fresh root, and the test of that copy.
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-xserver-utils imagemagick sox lame
  clang libclang-rt-14-dev llvm mmdebstrap git)
# CPack's dpkg-shlibdeps step finds the binaries with `file` (dpkg-dev comes
# with build-essential).
package_packages=(file)
# The browser build: Debian's Emscripten (it brings clang, lld and binaryen),
# dpkg-dev and the archive keyring for fetching and checking libmpg123's
# source package, bzip2 for its tarball, python3 to serve the site, zip to
# pack it, and Chromium for the browser tests. Node.js comes with emscripten;
# npm only when no npm is on the machine (a Node.js from elsewhere brings its own).
web_packages=(cmake make emscripten dpkg-dev debian-archive-keyring bzip2 python3 zip chromium)
# The page in the other engines, on top of web's (which brings their npm
# packages): Firefox ESR with PulseAudio for a null sink to play its sound to,
# WebKitGTK's WebDriver with its MiniBrowser, and Xvfb for their windows.
engines_packages=(firefox-esr pulseaudio webkit2gtk-driver xvfb)

# The Windows program: Debian's MinGW-w64 compilers with POSIX threads (the
# default thread model lacks std::thread), Wine to run the build's own image
# tool (it draws the icon) and the tests, NSIS for the installer, zip and
# unzip for the download; dpkg-dev, the archive keyring, bzip2 and xz-utils
# fetch and unpack the libraries' source packages
# (tools/build-windows-libs.sh), make builds libmpg123; ImageMagick packs the
# icon.
windows_packages=(cmake make g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64 wine wine64 nsis zip unzip dpkg-dev debian-archive-keyring bzip2
  xz-utils imagemagick)

case "${1:-}" in
play) wanted=("${play_packages[@]}") ;;
test) wanted=("${play_packages[@]}" "${test_packages[@]}") ;;
package) wanted=("${play_packages[@]}" "${package_packages[@]}") ;;
windows) wanted=("${windows_packages[@]}") ;;
web)
  wanted=("${web_packages[@]}")
  command -v npm >/dev/null || wanted+=(npm)
  ;;
engines) wanted=("${engines_packages[@]}") ;;
*)
  echo "usage: $0 play|test|package|web|engines|windows" >&2
  exit 2
  ;;
esac

# The browser tests' npm packages, as tests/web/package-lock.json pins them:
# installed again when one of package.json's is missing or of another version.
install_browser_test_packages() {
  local folder
  folder="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  if ! (cd "$folder" && node -e '
    for (const [name, version] of Object.entries(require("./package.json").devDependencies))
      if (require(`./node_modules/${name}/package.json`).version !== version) process.exit(1);
  ' 2>/dev/null); then
    echo "Installing the browser tests' npm packages in $folder"
    (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  [ "$1" = web ] && install_browser_test_packages
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
[ "$1" = web ] && install_browser_test_packages
exit 0
