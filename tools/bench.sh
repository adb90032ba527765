#!/usr/bin/env bash
# Builds Drenchwick in Release and prints the figures of its benchmarks:
#   1. drenchwick-bench: a frame of play at 100 to 20,000 zombies, with the
#      placement index and the other shortcuts and without them, and the ratio;
#   2. drenchwick-window-bench in a real window under an Xvfb of its own
#      (Mesa's software OpenGL): the start-up step by step, then frames of play
#      at 1,000 and 10,000 zombies (median, 99th percentile, quads and texture
#      switches per frame);
#   3. the real program's start-up, from launch to its first game frame on
#      screen, timed from outside over a few launches;
#   4. the engines' own costs: bitmap decoding and text layout, a tick's input
#      snapshot with and without game pads, the music stream's service;
#   5. drenchwick-frame-loop, natively and in WebAssembly under Node.js (the
#      `web` preset), one after the other at 1,000 and 10,000 zombies: the
#      median and mean of a frame of play after a second of untimed play (so
#      that V8 has tiered up), and how many times slower the WebAssembly
#      frame is;
#   6. the page in headless Chromium (SwiftShader): from the click on the cover
#      to the first title frame, over 5 loads (bench/firstFrame.bench.js);
#   7. the site's files and their gzip-compressed sizes (tools/site-sizes.sh);
#   8. the page from a plain static server: the bytes of a first visit over
#      the wire, and the time to a playable title on a 1.6 Mbit/s link, first
#      visit, second visit online and offline (bench/loading.bench.js);
#   9. the Windows program's window benchmark and pacing under Wine in the
#      same Xvfb (the `windows` preset, build-windows), beside the Linux
#      build's pacing.
# Usage: tools/bench.sh   (the `bench` preset, build-bench, the `web`
# preset, build-web, through tools/make-web.sh, and the `windows` preset,
# build-windows; BENCH_FILTER=REGEX to pass a
# filter to drenchwick-bench, BENCH_LAUNCHES=N for part 3, default 7,
# BENCH_PAGE_LOADS=N for part 6, default 5)
#        tools/bench.sh --list   names every benchmark program and what it times
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = --list ]; then
  # bench/CMakeLists.txt's heading lists them, one a line.
  sed -n 's/^#   \(drenchwick-[a-z-]*\|[a-zA-Z]*\.bench\.js\) */\1\t/p' "$root/bench/CMakeLists.txt"
  exit 0
fi
build="$root/build-bench"
launches=${BENCH_LAUNCHES:-7}
pageLoads=${BENCH_PAGE_LOADS:-5}

"$root/tools/install-deps.sh" test
"$root/tools/install-deps.sh" web
"$root/tools/install-deps.sh" windows
cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$(nproc)" >/dev/null
# The Windows programs (the libraries come from their cache after the first run).
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)" --target drenchwick-window-bench drenchwick-pacing-bench >/dev/null
# The browser version, site and frame loop, after the native build: one heavy
# build at a time. Its log is shown only when it fails.
webLog="$(mktemp)"
"$root/tools/make-web.sh" >"$webLog" 2>&1 || {
  cat "$webLog" >&2
  exit 1
}
rm -f "$webLog"

echo "== 1. frame of play without a window (drenchwick-bench)"
# Three repetitions of each: the machine is shared, their median is steadier.
"$build/bench/drenchwick-bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  ${BENCH_FILTER:+--benchmark_filter="$BENCH_FILTER"}

# An X server of our own.
source "$root/fixtures/xserver.sh"
x_start
trap 'x_stop; rm -f "$build/first-frame.time"' EXIT
# No sound card is needed: OpenAL Soft's null backend plays into nothing.
export ALSOFT_DRIVERS=null

# The game opens ../gfx and ../sfx: both programs run from the build folder.
cd "$build"
echo
echo "== 2. the window (drenchwick-window-bench, Mesa's software OpenGL under Xvfb)"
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
  # The probe writes the time itself: polling slowly changes no figure.
  wait_until 30 test -s first-frame.time || true
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  [ -s first-frame.time ] || { echo "bench.sh: no first frame within 30 s" >&2; exit 1; }
  times+=("$((($(cat first-frame.time) - started) / 1000000))")
  echo "  launch $launch: ${times[-1]} ms"
done
printf '%s\n' "${times[@]}" | sort -n |
  awk '{ t[NR] = $1 } END { printf "  median %d ms, fastest %d ms, slowest %d ms\n", t[int((NR + 1) / 2)], t[1], t[NR] }'

echo
echo "== 4. the engines' own costs"
for program in drenchwick-graphics-bench drenchwick-gamepad-bench drenchwick-music-bench; do
  echo "-- $program"
  "$build/bench/$program" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true |
    grep -v '\.message: '
done

# The browser version's figures need no X server: Chromium runs headless.
cd "$root"
echo
echo "== 5. frame of play, native and WebAssembly under Node.js $(node --version) (drenchwick-frame-loop)"
# Each count natively, then in WebAssembly, so both see the machine alike.
for count in 1000 10000; do
  "$build/bench/drenchwick-frame-loop" --zombies "$count" | awk 'NR == 2'
  web/node.sh build-web/bench/drenchwick-frame-loop.js --zombies "$count" | awk 'NR == 2'
done | awk '
  BEGIN {
    print "milliseconds per frame; the ratio is of the medians, WebAssembly over native (goal: within 2x):"
    printf "%8s %7s  %13s  %11s  %13s  %11s  %7s\n", "zombies", "frames", "native median",
      "native mean", "wasm median", "wasm mean", "ratio"
  }
  NR % 2 == 1 { nativeMedian = $3; nativeMean = $4; next }
  {
    printf "%8d %7d  %13.4f  %11.4f  %13.4f  %11.4f  %6.2fx\n", $1, $2, nativeMedian, nativeMean,
      $3, $4, $3 / nativeMedian
  }'

echo
echo "== 6. the page in Chromium, from the click on the cover to the first title frame ($pageLoads loads)"
node bench/firstFrame.bench.js build-web/site "$pageLoads"

echo
echo "== 7. the site's size (build-web/site)"
tools/site-sizes.sh build-web/site

echo
echo "== 8. the page from a plain static server: bytes over the wire, time to the title on a slow link"
node bench/loading.bench.js build-web/site

echo
echo "== 9. the Windows program under Wine $(wine --version) (the windows preset), beside the Linux build"
echo "-- pacing: the frame thread's ticks on each system's clock and sleep, nothing drawn"
echo "Linux:   $("$build/bench/drenchwick-pacing-bench" 3)"
echo "Windows: $(tools/wine.sh build-windows/bench/drenchwick-pacing-bench.exe 3 | tr -d '\r')"
echo "-- drenchwick-window-bench.exe in a real window (Wine's OpenGL over Mesa's software OpenGL)"
# From the build folder, one level below the root, as the game: ../gfx.
(cd build-windows && ALSOFT_DRIVERS=null ../tools/wine.sh bench/drenchwick-window-bench.exe |
  tr -d '\r' | grep -v '\.message: ')
