#!/usr/bin/env bash
# Builds the libraries of the Windows program from Debian's source packages
# with Debian's MinGW-w64 (POSIX threads) and keeps each in a cache folder that
# later runs and fresh clones on this machine reuse:
#   FLTK 1.3 with OpenGL    static (fltk, fltk_gl; its own zlib, png and jpeg)
#   OpenAL Soft             OpenAL32.dll and its import library (LGPL: a DLL beside the game)
#   libmpg123               libmpg123-0.dll and its import library (LGPL: likewise)
#   SDL2                    static, game controllers and joysticks only
#   GoogleTest              static, for the tests
# Each library's folder is named by its version and a key over its pinned
# files, its build steps and options, and the compilers' versions, so a change
# to any of them builds that library anew and leaves the others.
#
# Usage: tools/build-windows-libs.sh OUTPUT.cmake
#   writes OUTPUT.cmake, which sets DRENCHWICK_WINDOWS_<NAME>_PREFIX for each
#   library (cmake/windows-libs.cmake reads it).
# The cache is DRENCHWICK_WINDOWS_LIBS, /var/tmp/drenchwick-windows-libs by default.
# Needs tools/install-deps.sh windows.
set -euo pipefail

output=${1:?usage: $0 OUTPUT.cmake}
cache=${DRENCHWICK_WINDOWS_LIBS:-/var/tmp/drenchwick-windows-libs}
host=x86_64-w64-mingw32
jobs=${JOBS:-2}

# The source of each library, decided once and pinned here with the SHA-256
# of every file used, which the archive's signed Sources index states as well.
# Debian 12's packages where the archive reached here serves them whole. Debian
# 12's fltk1.3 (1.3.8) and openal-soft (1.19.1) are not served (their original
# tarballs answer 404): those two are Debian 13's, of which only the original
# tarball is served, so they are built from it without Debian's patches.
#   name  source-package  version  release  file=sha256...
sources=(
  "fltk fltk1.3 1.3.11-2 trixie
     fltk1.3_1.3.11.orig.tar.gz=92805abc84505e3e7e27aec775ab0754ecb4182fe2d8ff2a9d568ccdcb2811ac"
  "openal openal-soft 1:1.24.2-1 trixie
     openal-soft_1.24.2.orig.tar.gz=7efd383d70508587fbc146e4c508771a2235a5fc8ae05bf6fe721c20a348bd7c"
  "mpg123 mpg123 1.31.2-1+deb12u1 bookworm
     mpg123_1.31.2.orig.tar.bz2=b17f22905e31f43b6b401dfdf6a71ed11bb7d056f68db449d70b9f9ae839c7de
     mpg123_1.31.2-1+deb12u1.debian.tar.xz=9fc7eeeb4be67525fb7901022955b646832f095499612672ad7c24a1b3303599"
  "sdl2 libsdl2 2.26.5+dfsg-1 bookworm
     libsdl2_2.26.5+dfsg.orig.tar.gz=b3f2c822151804125d08db94c65852f711c2e5df2145a59da120748dc32eb9c3
     libsdl2_2.26.5+dfsg-1.debian.tar.xz=45a0454e18b1bea85960d090e691c39216442610e600a6aec7cc99de525f4158"
  "gtest googletest 1.12.1-0.2 bookworm
     googletest_1.12.1.orig.tar.gz=81964fe578e9bd7c94dfdb09c8e4d6e6759e19967e397dbea48d1c10e45d0df2
     googletest_1.12.1-0.2.debian.tar.xz=03dca2d4c5d2add5afcca67a09c5664b04998ef2063b6bec0cb84563e6eef422"
)

for tool in $host-gcc-posix $host-g++-posix $host-windres cmake make apt-get sha256sum patch; do
  command -v "$tool" >/dev/null || {
    echo "build-windows-libs: $tool is missing (tools/install-deps.sh windows)" >&2
    exit 1
  }
done
compilers="$($host-gcc-posix --version | head -n1); $($host-g++-posix --version | head -n1); $(cmake --version | head -n1)"

# --- The build steps of each library, run in its unpacked source folder with
# the prefix as $1. Their text is part of the cache key.

# A CMake toolchain for the libraries: the POSIX-thread compilers, no program
# of the build machine mistaken for one of the target's.
write_toolchain() {
  cat >"$1" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $host-gcc-posix)
set(CMAKE_CXX_COMPILER $host-g++-posix)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$host)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

cmake_configure() {
  write_toolchain ../toolchain.cmake
  cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE=../toolchain.cmake -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >../configure.log 2>&1 || {
    tail -n 40 ../configure.log >&2
    return 1
  }
}

build_fltk() {
  # Static, with its own image and compression libraries; the window
  # toolkit's threads for Fl::lock. Only the two libraries: FLTK's install
  # step wants its fluid designer, which the game never uses.
  cmake_configure -DOPTION_USE_GL=ON -DOPTION_USE_THREADS=ON -DOPTION_BUILD_SHARED_LIBS=OFF \
    -DOPTION_USE_SYSTEM_ZLIB=OFF -DOPTION_USE_SYSTEM_LIBJPEG=OFF -DOPTION_USE_SYSTEM_LIBPNG=OFF \
    -DOPTION_CAIRO=OFF -DOPTION_BUILD_HTML_DOCUMENTATION=OFF -DOPTION_BUILD_PDF_DOCUMENTATION=OFF \
    -DFLTK_BUILD_TEST=OFF -DFLTK_BUILD_EXAMPLES=OFF
  cmake --build build --target fltk fltk_gl -j"$jobs" >../build.log 2>&1 || {
    tail -n 40 ../build.log >&2
    return 1
  }
  mkdir -p "$prefix/include/FL" "$prefix/lib" "$prefix/share"
  cp FL/*.H FL/*.h "$prefix/include/FL/"
  # abi-version.h is made by the configuration.
  cp build/FL/abi-version.h "$prefix/include/FL/"
  cp build/lib/libfltk.a build/lib/libfltk_gl.a "$prefix/lib/"
  cp COPYING "$prefix/share/COPYING"
}

build_openal() {
  # A DLL, as its licence suits, that needs no MinGW runtime DLL beside it.
  cmake_configure -DLIBTYPE=SHARED -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF \
    -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF \
    -DALSOFT_STATIC_LIBGCC=ON -DALSOFT_STATIC_STDCXX=ON -DALSOFT_STATIC_WINPTHREAD=ON
  cmake --build build -j"$jobs" >../build.log 2>&1 || {
    tail -n 40 ../build.log >&2
    return 1
  }
  cmake --install build >../install.log 2>&1 || {
    tail -n 40 ../install.log >&2
    return 1
  }
  mkdir -p "$prefix/share"
  cp COPYING "$prefix/share/COPYING"
}

build_mpg123() {
  # The decoder library alone, as a DLL: generic x86-64 code with its
  # run-time choice of SIMD decoders, no output modules or network.
  ./configure --host=$host CC=$host-gcc-posix --prefix="$prefix" --with-cpu=x86-64 \
    --with-audio=dummy --with-default-audio=dummy --enable-modules=no --disable-network \
    --disable-static --enable-shared LDFLAGS="-static-libgcc" >../configure.log 2>&1 || {
    tail -n 40 ../configure.log >&2
    return 1
  }
  make -j"$jobs" src/libmpg123/libmpg123.la >../build.log 2>&1 || {
    tail -n 40 ../build.log >&2
    return 1
  }
  mkdir -p "$prefix/bin" "$prefix/lib" "$prefix/include" "$prefix/share"
  cp src/libmpg123/.libs/libmpg123-0.dll "$prefix/bin/"
  cp src/libmpg123/.libs/libmpg123.dll.a "$prefix/lib/"
  cp src/libmpg123/mpg123.h src/libmpg123/fmt123.h "$prefix/include/"
  cp COPYING "$prefix/share/COPYING"
}

build_sdl2() {
  # Static, for game controllers and joysticks (virtual ones in the tests).
  # Its video subsystem stays on: the Windows joystick code needs its window
  # helpers; the renderers, OpenGL, Vulkan, Direct3D and audio are off.
  cmake_configure -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_AUDIO=OFF -DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF \
    -DSDL_DIRECTX=OFF -DSDL_RENDER_D3D=OFF -DSDL_VIDEO=ON -DSDL_JOYSTICK=ON -DSDL_HAPTIC=ON \
    -DSDL_HIDAPI=ON
  cmake --build build -j"$jobs" >../build.log 2>&1 || {
    tail -n 40 ../build.log >&2
    return 1
  }
  cmake --install build >../install.log 2>&1 || {
    tail -n 40 ../install.log >&2
    return 1
  }
  mkdir -p "$prefix/share"
  cp LICENSE.txt "$prefix/share/COPYING"
}

build_gtest() {
  cmake_configure -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF
  cmake --build build -j"$jobs" >../build.log 2>&1 || {
    tail -n 40 ../build.log >&2
    return 1
  }
  cmake --install build >../install.log 2>&1 || {
    tail -n 40 ../install.log >&2
    return 1
  }
}

# --- Fetching ---------------------------------------------------------------

# The archive this machine installs from, read from the system's apt sources:
# the address of the first entry that names Debian 12 (bookworm).
archive_address() {
  local list
  {
    for list in /etc/apt/sources.list.d/*.sources; do
      [ -f "$list" ] || continue
      awk '
        /^Types:/ { binary = 0; for (i = 2; i <= NF; i++) if ($i == "deb") binary = 1 }
        /^URIs:/ { uri = $2 }
        /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == "bookworm" && binary) print uri }' "$list"
    done
    if [ -f /etc/apt/sources.list ]; then
      awk '$1 == "deb" && $2 !~ /^\[/ && $3 == "bookworm" { print $2 }' /etc/apt/sources.list
    fi
  } | head -n1
}

# fetch_sources RELEASE PACKAGE VERSION FOLDER FILE=SHA256...: downloads the
# pinned files into FOLDER. apt reads the release's signed Sources index
# through a private list and state folder (the system's configuration stays
# untouched) and names the files and their SHA-256; each pinned file must be
# among them with the same sum, and apt's downloader checks the file against it.
fetch_sources() {
  local release=$1 package=$2 version=$3 folder=$4 address state entry file sum uri
  shift 4
  address=$(archive_address)
  [ -n "$address" ] || {
    echo "build-windows-libs: no Debian 12 archive in the system's apt sources" >&2
    return 1
  }
  state=$cache/apt-$release
  if [ ! -f "$state/updated" ]; then
    rm -rf "$state"
    mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/parts"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $address $release main" \
      >"$state/sources.list"
  fi
  local apt_private=(
    -o "Dir::Etc::SourceList=$state/sources.list"
    -o "Dir::Etc::SourceParts=$state/parts"
    -o "Dir::State::Lists=$state/lists"
    -o "Dir::Cache=$state/cache"
    -o "APT::Sandbox::User=root"
    -o "Debug::NoLocking=1"
  )
  if [ ! -f "$state/updated" ]; then
    apt-get "${apt_private[@]}" update -qq
    touch "$state/updated"
  fi
  local listing
  listing=$(apt-get "${apt_private[@]}" source --print-uris -qq "$package=$version") || {
    echo "build-windows-libs: $release's index has no $package $version" >&2
    return 1
  }
  mkdir -p "$folder"
  for entry in "$@"; do
    file=${entry%%=*}
    sum=${entry#*=}
    uri=$(awk -v f="$file" -v s="SHA256:$sum" '$2 == f && $4 == s { gsub("\047", "", $1); print $1 }' \
      <<<"$listing")
    [ -n "$uri" ] || {
      echo "build-windows-libs: $file with SHA-256 $sum is not in $release's signed index" >&2
      return 1
    }
    /usr/lib/apt/apt-helper -o "APT::Sandbox::User=root" download-file "$uri" "$folder/$file" \
      "SHA256:$sum" >/dev/null || {
      echo "build-windows-libs: cannot download $uri" >&2
      return 1
    }
  done
  (cd "$folder" && for entry in "$@"; do echo "${entry#*=}  ${entry%%=*}"; done | sha256sum --check --strict --quiet)
}

# unpack FOLDER SOURCE: the original tarball unpacked into SOURCE with
# Debian's patches applied in the order of their series, when there are any.
unpack() {
  local folder=$1 source=$2 orig debian patch level
  orig=$(ls "$folder"/*.orig.tar.*)
  mkdir -p "$source"
  tar -xf "$orig" -C "$source" --strip-components=1
  debian=$(ls "$folder"/*.debian.tar.* 2>/dev/null || true)
  [ -n "$debian" ] || return 0
  tar -xf "$debian" -C "$source"
  [ -f "$source/debian/patches/series" ] || return 0
  while read -r patch level; do
    case "$patch" in '' | '#'*) continue ;; esac
    patch -d "$source" --quiet --forward ${level:--p1} <"$source/debian/patches/$patch"
  done <"$source/debian/patches/series"
}

# --- Each library ------------------------------------------------------------

mkdir -p "$cache"
{
  echo "# Written by tools/build-windows-libs.sh: the Windows libraries' folders."
} >"$output.new"
started_all=$(date +%s)
for entry in "${sources[@]}"; do
  read -r name package version release files <<<"$(echo $entry)"
  read -r -a pinned <<<"$files"
  # Everything that decides what is built.
  key=$(
    {
      echo "$entry"
      echo "$compilers"
      declare -f write_toolchain cmake_configure unpack "build_$name"
    } | sha256sum | cut -c1-12
  )
  prefix=$cache/$name-${version#*:}-$key
  if [ -f "$prefix/complete" ]; then
    echo "windows library $name $version: using $prefix"
  else
    started=$(date +%s)
    work=$cache/work-$name-$$
    rm -rf "$work" "$prefix"
    fetch_sources "$release" "$package" "$version" "$work/download" "${pinned[@]}"
    unpack "$work/download" "$work/source"
    (cd "$work/source" && "build_$name")
    echo "$package $version (Debian $release), built with $compilers" >"$prefix/complete"
    rm -rf "$work"
    echo "windows library $name $version (Debian $release): built in $(($(date +%s) - started)) s into $prefix"
  fi
  echo "set(DRENCHWICK_WINDOWS_${name^^}_PREFIX \"$prefix\")" >>"$output.new"
done
mv "$output.new" "$output"
echo "windows libraries ready in $(($(date +%s) - started_all)) s"
