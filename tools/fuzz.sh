#!/usr/bin/env bash
# Fuzzes the bitmap decoder and the music stream. Builds the libFuzzer targets
# fuzz/bitmapFuzzer.cpp and fuzz/musicFuzzer.cpp with the `fuzz` preset (clang,
# -fsanitize=fuzzer,address,undefined, in build-fuzz); for each, replays its
# committed seeds (fuzz/corpus/bitmap, fuzz/corpus/music), then fuzzes it for
# half the time.
# Any crash, read past the input, undefined behaviour, leak, time-out or
# broken expectation (a wrong texel, a chunk in the wrong format, ...) fails
# the run; libFuzzer writes the input that did it into build-fuzz/artefacts/NAME/.
# The music stream plays on OpenAL Soft's null backend from build-fuzz/music-run,
# where its Log.txt grows. Installs nothing: tools/install-deps.sh test does that.
#
# Usage: tools/fuzz.sh [--seconds N]    (default 60 in all, shared by the two targets)
# Reproduce a failure: build-fuzz/fuzz/NAME_fuzzer build-fuzz/artefacts/NAME/crash-...
# Exits with 0 when everything passed; the last line is "N passed, M failed,
# K skipped".
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds=60

while [ $# -gt 0 ]; do
  case "$1" in
  --seconds) seconds="${2:-}"; shift $(($# > 1 ? 2 : 1)) ;;
  *)
    echo "usage: $0 [--seconds N]" >&2
    exit 2
    ;;
  esac
done
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [--seconds N]    (N a whole number of seconds, at least 1)" >&2
  exit 2
fi

source "$root/tools/steps.sh"
# The asan test preset's options, but libFuzzer itself reports a failed input
# and saves it: the sanitizer exits instead of aborting (the later option wins).
ASAN_OPTIONS=$(preset_environment asan ASAN_OPTIONS):abort_on_error=0 &&
  UBSAN_OPTIONS=$(preset_environment asan UBSAN_OPTIONS) || exit 1
export ASAN_OPTIONS UBSAN_OPTIONS

# Names the inputs that libFuzzer saved since the marker file was made.
show_new_artefacts() {
  local fuzzer="$1" artefacts="$2" marker="$3" found
  found="$(find "$artefacts" -type f -newer "$marker" ! -name '.*' | sort)"
  if [ -n "$found" ]; then
    echo "the input that failed is kept in the build folder; replay it with"
    while read -r file; do echo "  $fuzzer $file"; done <<<"$found"
  fi
}

# A failed build ends the run.
step_run "fuzzer build ($build)" build_preset fuzz || steps_finish

# replay_seeds NAME [LIBFUZZER OPTIONS...]: runs NAME_fuzzer once over the
# committed seeds of fuzz/corpus/NAME.
replay_seeds() {
  local name="$1"
  shift
  local fuzzer="$build/fuzz/${name}_fuzzer" artefacts="$build/artefacts/$name" log="$build/$name-seeds.log"
  local marker="$artefacts/.started"
  mkdir -p "$artefacts"
  touch "$marker"
  echo "$(find "$root/fuzz/corpus/$name" -type f | wc -l) committed seeds in $root/fuzz/corpus/$name"
  if "$fuzzer" "$@" -artifact_prefix="$artefacts/" "$root/fuzz/corpus/$name"/* >"$log" 2>&1; then
    return 0
  fi
  grep -v -E '^End of file\?$' "$log" | tail -n 60
  show_new_artefacts "$fuzzer" "$artefacts" "$marker"
  return 1
}

# fuzz_for NAME SECONDS [LIBFUZZER OPTIONS...]: fuzzes NAME_fuzzer for SECONDS.
# What the fuzzer learns stays in build-fuzz/corpus/NAME; the committed seeds
# stay as they are.
fuzz_for() {
  local name="$1" seconds="$2"
  shift 2
  local fuzzer="$build/fuzz/${name}_fuzzer" seeds="$root/fuzz/corpus/$name" corpus="$build/corpus/$name"
  local artefacts="$build/artefacts/$name" log="$build/$name-fuzz.log"
  local marker="$artefacts/.started"
  mkdir -p "$corpus" "$artefacts"
  touch "$marker"
  "$fuzzer" "$@" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$artefacts/" -print_final_stats=1 "$corpus" "$seeds" >"$log" 2>&1
  local status=$?
  local executions rate peak slowest
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
  peak="$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")"
  slowest="$(sed -n 's/^stat::slowest_unit_time_sec: *//p' "$log")"
  echo "executions: ${executions:-unknown} (${rate:-?} per second), slowest input ${slowest:-?} s," \
    "peak resident ${peak:-?} MB, corpus $(find "$corpus" -type f | wc -l) inputs in $corpus"
  if [ "$status" -eq 0 ] && [ -n "$executions" ]; then
    return 0
  fi
  # The stream's end line comes once an input; it is not what failed.
  grep -v -E '^#[0-9]+|^End of file\?$' "$log" | tail -n 60
  show_new_artefacts "$fuzzer" "$artefacts" "$marker"
  echo "whole log: $log"
  return 1
}

# fuzz_target NAME SECONDS [LIBFUZZER OPTIONS...]: the seeds, then the fuzzing.
fuzz_target() {
  local name="$1" seconds="$2"
  shift 2
  step_run "$name seed corpus" replay_seeds "$name" "$@"
  step_run "$name fuzzing for $seconds s" fuzz_for "$name" "$seconds" "$@"
}

# Half the time each, and at least a second: libFuzzer reads 0 as no limit.
bitmap_seconds=$(((seconds + 1) / 2))
music_seconds=$((seconds - bitmap_seconds > 0 ? seconds - bitmap_seconds : 1))
fuzz_target bitmap "$bitmap_seconds" -max_len=70000

# The music fuzzer plays from a folder of its own: the engine appends to
# Log.txt in the working directory, and its lines on standard output are
# closed off (-close_fd_mask=1); the inputs are capped at two pieces of the file.
mkdir -p "$build/music-run"
: >"$build/music-run/Log.txt"
cd "$build/music-run" || exit 1
fuzz_target music "$music_seconds" -max_len=65536 -close_fd_mask=1

steps_finish
