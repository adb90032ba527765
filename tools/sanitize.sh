#!/usr/bin/env bash
# The sanitizer run. Builds everything that builds without FLTK, OpenGL and
# OpenAL (the game, the graphics and input cores, the tools, the soak and all
# their tests) with AddressSanitizer and UndefinedBehaviorSanitizer: the
# `asan` preset, clang and no recovery (the first fault ends the process), in
# build-asan. Runs every test there (its test preset sets ASAN_OPTIONS and
# UBSAN_OPTIONS), then the headless soak of a million frames under the
# sanitizers, and the same soak in the plain `dev` build (build/) for figures
# without them. Installs nothing: tools/install-deps.sh test does that.
#
# Usage: tools/sanitize.sh [--frames N] [--seed N]
# Exits with 0 when everything passed; the last line is "N passed, M failed,
# K skipped".
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
asan_build="$root/build-asan"
plain_build="$root/build"
jobs="$(nproc)"
frames=1000000
seed=1

while [ $# -gt 0 ]; do
  case "$1" in
  --frames) frames="$2"; shift 2 ;;
  --seed) seed="$2"; shift 2 ;;
  *)
    echo "usage: $0 [--frames N] [--seed N]" >&2
    exit 2
    ;;
  esac
done

source "$root/tools/steps.sh"
# The soak runs outside ctest, with the options of the asan test preset.
ASAN_OPTIONS=$(preset_environment asan ASAN_OPTIONS) &&
  UBSAN_OPTIONS=$(preset_environment asan UBSAN_OPTIONS) || exit 1
export ASAN_OPTIONS UBSAN_OPTIONS

# A failed build ends the run.
step_run "sanitizer build ($asan_build)" build_preset asan || steps_finish
cd "$root" || exit 1 # the test and build presets are found from here

step_run --counts "every test under the sanitizers (ctest)" ctest --preset asan -j"$jobs" --no-tests=error

step_run "soak of $frames frames under the sanitizers (seed $seed)" \
  "$asan_build/soak/drenchwick-soak" --frames "$frames" --seed "$seed"

plain_soak() {
  cmake --preset dev >/dev/null &&
    compiler_cache_build "dev build (the soak)" cmake --build --preset dev -j"$jobs" --target drenchwick-soak &&
    "$plain_build/soak/drenchwick-soak" --frames "$frames" --seed "$seed"
}
step_run "the same soak in the plain build ($plain_build)" plain_soak

steps_finish
