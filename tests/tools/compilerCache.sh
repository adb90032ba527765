#!/usr/bin/env bash
# The compiler cache (cmake/compilerCache.cmake) on a small project of its own
# that includes it, built with -g as the dev preset builds: a second checkout
# at another path takes every object from the first one's entries, in the
# folder DRENCHWICK_CCACHE_DIR names; a header changed there is compiled
# again, a header missing there still fails the build; a launcher the user
# names (none) is kept. The figures are read as tools/compiler-cache.sh
# prints them.
# Usage: compilerCache.sh SOURCE_ROOT
set -u
root=$1
source "$root/tools/compiler-cache.sh"
work=$(mktemp -d /tmp/drenchwick-compiler-cache-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$root/tests/tools/scriptChecks.sh"

if ! command -v ccache >/dev/null; then
  echo "FAIL: ccache is missing: run tools/install-deps.sh test"
  exit 1
fi

# The figure lines, from statistics logs as ccache writes them.
while IFS='~' read -r log wanted; do
  printf '%s' "$log" | tr '|' '\n' >"$work/stats.log"
  expect "figure of '$log'" "$(compiler_cache_line "a build" "$work/stats.log")" "$wanted"
done <<'CASES'
direct_cache_hit|preprocessed_cache_hit|cache_miss|called_for_link~compiler cache: a build 2 hits, 1 misses (66.7 %)
# part.cpp|cache_miss|direct_cache_miss|preprocessed_cache_miss|local_storage_write~compiler cache: a build 0 hits, 1 misses (0.0 %)
direct_cache_hit|direct_cache_hit|direct_cache_hit~compiler cache: a build 3 hits, 0 misses (100.0 %)
called_for_link|called_for_preprocessing~compiler cache: a build compiled nothing through it
~compiler cache: a build compiled nothing through it
CASES

# compiler_cache_build hands its log to the build and returns its status.
expect "a failed build's figure and status" \
  "$(compiler_cache_build "a failed build" bash -c 'echo cache_miss >"$CCACHE_STATSLOG"; exit 3'; echo "status $?")" \
  "$(printf '%s\n' 'compiler cache: a failed build 0 hits, 1 misses (0.0 %)' 'status 3')"

# The project: two sources, one of them reads a header by its path from the
# project's root, as the game's sources do.
mkdir -p "$work/first/parts"
cat >"$work/first/CMakeLists.txt" <<PROJECT
cmake_minimum_required(VERSION 3.20)
project(CacheCheck CXX)
include($root/cmake/compilerCache.cmake)
include_directories(\${CMAKE_SOURCE_DIR})
add_library(parts STATIC parts/part.cpp parts/other.cpp)
PROJECT
printf '#pragma once\ninline int partValue() { return 1; }\n' >"$work/first/parts/part.h"
printf '#include "parts/part.h"\nint part() { return partValue(); }\n' >"$work/first/parts/part.cpp"
printf 'int other() { return 2; }\n' >"$work/first/parts/other.cpp"

cache=$work/cache
# HOME is the test's own, so that a cache in ccache's default folder is seen.
export HOME=$work/home DRENCHWICK_CCACHE_DIR=$cache
unset CCACHE_DIR CMAKE_CXX_COMPILER_LAUNCHER

# build NAME FOLDER [CMAKE OPTIONS...]: configures and builds FOLDER's project in
# FOLDER/build (RelWithDebInfo: -g, as the dev preset), prints the figure.
build() {
  local name=$1 folder=$2
  shift 2
  cmake -S "$folder" -B "$folder/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$work/configure.txt" 2>&1 ||
    { cat "$work/configure.txt"; return 1; }
  compiler_cache_build "$name" cmake --build "$folder/build" >"$work/build.txt" 2>&1
  local status=$?
  grep '^compiler cache: ' "$work/build.txt"
  return $status
}

expect "the first checkout" "$(build first "$work/first")" "compiler cache: first 0 hits, 2 misses (0.0 %)"
[ -d "$cache" ] || fail "no cache in DRENCHWICK_CCACHE_DIR ($cache)"
[ -e "$HOME/.cache/ccache" ] && fail "ccache's default folder was used, not DRENCHWICK_CCACHE_DIR"

# Another checkout, deeper and elsewhere: its -g objects come from the cache.
mkdir -p "$work/elsewhere/deeper"
copy() { rm -rf "$2" && mkdir -p "$2" && cp -r "$1/CMakeLists.txt" "$1/parts" "$2/"; }
copy "$work/first" "$work/elsewhere/deeper/second"
expect "a second checkout at another path" "$(build second "$work/elsewhere/deeper/second")" \
  "compiler cache: second 2 hits, 0 misses (100.0 %)"

# A changed header is compiled again, never taken from the first's entry.
copy "$work/first" "$work/changed"
printf '#pragma once\ninline int partValue() { return 7; }\n' >"$work/changed/parts/part.h"
expect "a checkout whose header changed" "$(build changed "$work/changed")" \
  "compiler cache: changed 1 hits, 1 misses (50.0 %)"

# A missing header fails the build, though the cache holds its source's object.
copy "$work/first" "$work/missing"
rm "$work/missing/parts/part.h"
if build missing "$work/missing" >/dev/null; then
  fail "a checkout without parts/part.h built"
fi
grep -q 'parts/part.h' "$work/build.txt" || fail "the failed build does not name the missing header"

# A launcher the user names is kept: none at all here.
copy "$work/first" "$work/own-launcher"
expect "a checkout configured with no launcher" \
  "$(build own-launcher "$work/own-launcher" -DCMAKE_CXX_COMPILER_LAUNCHER=)" \
  "compiler cache: own-launcher compiled nothing through it"
# Without ccache the build still works, straight through the compiler.
copy "$work/first" "$work/without"
expect "a checkout on a machine without ccache" \
  "$(build without "$work/without" -DCCACHE_PROGRAM=CCACHE_PROGRAM-NOTFOUND)" \
  "compiler cache: without compiled nothing through it"
[ -f "$work/without/build/libparts.a" ] || fail "the build without ccache made no library"

finish_checks "compiler cache"
