#!/usr/bin/env bash
# Fuzzes the bitmap decoder. Builds the libFuzzer target fuzz/bitmapFuzzer.cpp
# in build-fuzz with clang (-fsanitize=fuzzer,address,undefined), replays the
# committed seeds of fuzz/corpus/bitmap, then fuzzes for a bounded time. Any
# crash, read past the input, undefined behaviour, leak, time-out or wrong
# texel fails the run; libFuzzer writes the input that did it into
# build-fuzz/artefacts/. Installs nothing: tools/install-deps.sh test does that.
#
# Usage: tools/fuzz.sh [--seconds N]    (default 60)
# Reproduce a failure: build-fuzz/fuzz/bitmap_fuzzer build-fuzz/artefacts/crash-...
# Exits with 0 when everything passed; the last line is "N passed, M failed".
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seeds="$root/fuzz/corpus/bitmap"
seconds=60

while [ $# -gt 0 ]; do
  case "$1" in
  --seconds) seconds="$2"; shift 2 ;;
  *)
    echo "usage: $0 [--seconds N]" >&2
    exit 2
    ;;
  esac
done

fuzzer="$build/fuzz/bitmap_fuzzer"
corpus="$build/corpus" # what the fuzzer adds; the committed seeds stay as they are
artefacts="$build/artefacts"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

passed=0
failed=0
section_start=$SECONDS

section() {
  printf '\n==== %s\n' "$1"
  section_start=$SECONDS
}

# record NAME OK|FAILED: counts one check and says how long it took.
record() {
  if [ "$2" = OK ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  printf -- '---- %s: %s in %d s\n' "$1" "$2" $((SECONDS - section_start))
}

finish() {
  printf '\n==== Summary\n'
  printf 'whole run: %d s\n' "$SECONDS"
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

# Names the inputs that libFuzzer saved since the marker file was made.
show_new_artefacts() {
  local found
  found="$(find "$artefacts" -type f -newer "$1" ! -name '.*' | sort)"
  if [ -n "$found" ]; then
    echo "the input that failed is kept in the build folder; replay it with"
    while read -r file; do echo "  $fuzzer $file"; done <<<"$found"
  fi
}

section "Build the bitmap fuzzer with clang ($build)"
# The sanitizers name functions and lines in their reports only with llvm-symbolizer.
if ! command -v llvm-symbolizer >/dev/null; then
  echo "llvm-symbolizer is missing (Debian package llvm): run tools/install-deps.sh test"
  record "fuzzer build" FAILED
  finish
fi
if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: run tools/install-deps.sh test"
  record "fuzzer build" FAILED
  finish
fi
if CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRENCHWICK_PROGRAM=OFF -DDRENCHWICK_FUZZ=ON >/dev/null &&
  cmake --build "$build" -j"$(nproc)" --target bitmap_fuzzer; then
  record "fuzzer build" OK
else
  record "fuzzer build" FAILED
  finish
fi
mkdir -p "$corpus" "$artefacts"
marker="$artefacts/.started"
touch "$marker"

section "Replay the $(find "$seeds" -type f | wc -l) committed seeds ($seeds)"
seed_log="$build/seeds.log"
if "$fuzzer" -artifact_prefix="$artefacts/" "$seeds"/* >"$seed_log" 2>&1; then
  record "seed corpus" OK
else
  tail -n 60 "$seed_log"
  show_new_artefacts "$marker"
  record "seed corpus" FAILED
fi

section "Fuzz for $seconds s"
fuzz_log="$build/fuzz.log"
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=70000 -timeout=10 \
  -artifact_prefix="$artefacts/" -print_final_stats=1 "$corpus" "$seeds" >"$fuzz_log" 2>&1
status=$?
executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$fuzz_log")"
rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$fuzz_log")"
peak="$(sed -n 's/^stat::peak_rss_mb: *//p' "$fuzz_log")"
echo "executions: ${executions:-unknown} (${rate:-?} per second), peak resident ${peak:-?} MB," \
  "corpus $(find "$corpus" -type f | wc -l) inputs in $corpus"
if [ "$status" -eq 0 ] && [ -n "$executions" ]; then
  record "fuzzing" OK
else
  grep -v -E '^#[0-9]+' "$fuzz_log" | tail -n 60
  show_new_artefacts "$marker"
  echo "whole log: $fuzz_log"
  record "fuzzing" FAILED
fi

finish
