#!/usr/bin/env bash
# Installs the Debian packages that Drenchwick needs, and nothing when they are
# all there already. Usage: tools/install-deps.sh play|test|package
set -euo pipefail

play_packages=(build-essential cmake pkg-config libfltk1.3-dev libgl-dev libgl1-mesa-dri
  libopenal-dev libmpg123-dev libsdl2-dev)
# git: copying a checkout into the fresh root, and the test of that copy.
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-xserver-utils imagemagick sox lame
  clang libclang-rt-14-dev llvm mmdebstrap git)
# CPack's dpkg-shlibdeps step finds the binaries with `file` (dpkg-dev comes
# with build-essential).
package_packages=(file)

case "${1:-}" in
play) wanted=("${play_packages[@]}") ;;
test) wanted=("${play_packages[@]}" "${test_packages[@]}") ;;
package) wanted=("${play_packages[@]}" "${package_packages[@]}") ;;
*)
  echo "usage: $0 play|test|package" >&2
  exit 2
  ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
