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
# Exits with 0 when everything passed; the last line is "N passed, M failed".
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

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

source "$root/tools/steps.sh"

section "Build with AddressSanitizer and UndefinedBehaviorSanitizer ($asan_build)"
build_preset asan "sanitizer build"
cd "$root" || exit 1 # the test and build presets are found from here

section "Every test under the sanitizers (ctest in $asan_build)"
ctest_log="$asan_build/sanitize-ctest.log"
ctest --preset asan -j"$jobs" 2>&1 | tee "$ctest_log"
summary_line="$(grep -E '[0-9]+ tests failed out of [0-9]+' "$ctest_log" | tail -1)"
if [ -n "$summary_line" ]; then
  tests_failed="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary_line")"
  tests_run="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$summary_line")"
  passed=$((passed + tests_run - tests_failed))
  failed=$((failed + tests_failed))
  timings+=("$(printf '%-34s %-6s %4d s' "tests: $((tests_run - tests_failed)) of $tests_run" \
    "$([ "$tests_failed" -eq 0 ] && echo OK || echo FAILED)" $((SECONDS - section_start)))")
else
  echo "ctest ran no tests"
  record "tests" FAILED
fi

section "Soak of $frames frames under the sanitizers (seed $seed)"
if "$asan_build/soak/drenchwick-soak" --frames "$frames" --seed "$seed"; then
  record "soak under the sanitizers" OK
else
  record "soak under the sanitizers" FAILED
fi

section "The same soak in a plain build, for comparison ($plain_build)"
if cmake --preset dev >/dev/null && cmake --build --preset dev -j"$jobs" --target drenchwick-soak &&
  "$plain_build/soak/drenchwick-soak" --frames "$frames" --seed "$seed"; then
  record "plain soak" OK
else
  record "plain soak" FAILED
fi

finish
