#!/usr/bin/env bash
# Builds Drenchwick in Release and prints the figures of its benchmarks:
#   1. drenchwick-bench: a frame of play at 100 to 20,000 zombies, with the
#      placement index and the other shortcuts and without them, and the ratio;
#   2. drenchwick-window-bench in a real window under an Xvfb of its own
#      (Mesa's software OpenGL): the start-up step by step, then frames of play
#      at 1,000 and 10,000 zombies (median, 99th percentile, quads and texture
#      switches per frame);
#   3. the real program's start-up, from launch to its first game frame on
#      screen, timed from outside over a few launches.
# Usage: tools/bench.sh   (BENCH_BUILD=DIR to build elsewhere than build-bench;
# BENCH_FILTER=REGEX to pass a filter to drenchwick-bench)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BENCH_BUILD:-$root/build-bench}"
launches=7

"$root/tools/install-deps.sh" test
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDRENCHWICK_PROGRAM=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target drenchwick drenchwick-bench \
  drenchwick-window-bench drenchwick_first_frame_probe >/dev/null

echo "== 1. frame of play without a window (drenchwick-bench)"
# Three repetitions of each: the machine is shared, their median is steadier.
"$build/bench/drenchwick-bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  ${BENCH_FILTER:+--benchmark_filter="$BENCH_FILTER"}

# An X server of our own on a free display; -displayfd tells which one it took.
display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$display_file" "$build/first-frame.time"' EXIT
for _ in $(seq 1 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
[ -s "$display_file" ] || { echo "bench.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$display_file")"
# No sound card is needed: OpenAL Soft's null backend plays into nothing.
export ALSOFT_DRIVERS=null

# The game opens ../gfx and ../sfx: both programs run from the build folder.
cd "$build"
echo
echo "== 2. the window (drenchwick-window-bench, Mesa $(glxinfo 2>/dev/null |
  sed -n 's/^OpenGL renderer string: //p'))"
DRENCHWICK_LAUNCH_NS="$(date +%s%N)" ./bench/drenchwick-window-bench | grep -v '\.message: '

echo
echo "== 3. the real program, launch to first game frame ($launches launches)"
probe="$build/bench/libdrenchwick_first_frame_probe.so"
times=()
for launch in $(seq 1 "$launches"); do
  rm -f first-frame.time
  started="$(date +%s%N)"
  LD_PRELOAD="$probe" DRENCHWICK_FIRST_FRAME_FILE="$build/first-frame.time" \
    ./drenchwick >/dev/null 2>&1 &
  game=$!
  for _ in $(seq 1 1500); do
    [ -s first-frame.time ] && break
    sleep 0.02
  done
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  [ -s first-frame.time ] || { echo "bench.sh: no first frame within 30 s" >&2; exit 1; }
  times+=("$((($(cat first-frame.time) - started) / 1000000))")
  echo "  launch $launch: ${times[-1]} ms"
done
printf '%s\n' "${times[@]}" | sort -n |
  awk '{ t[NR] = $1 } END { printf "  median %d ms, fastest %d ms, slowest %d ms\n", t[int((NR + 1) / 2)], t[1], t[NR] }'
