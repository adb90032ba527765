#!/usr/bin/env bash
# Builds Drenchwick and runs every test: the unit tests, the asset checks, the
# recorded runs, the sound tests and the real-window tests (ctest, the `dev`
# preset); then the sanitizer builds with a million-frame soak, the fuzzing of
# the bitmap decoder and the music stream, and the real-window tests again
# under the thread sanitizer; then the browser version (tools/make-web.sh) with
# the recorded runs under Node.js and the page in Chromium (and, outside the
# fresh root, in Firefox and WebKit); then the Windows program, cross-built
# with MinGW-w64, and its downloads (tools/make-windows.sh), with its tests
# under Wine outside the fresh root (ctest --preset windows); last, the whole set-up again on a fresh Debian 12
# root (tools/fresh-machine.sh). Every part runs even when an earlier one
# fails, and a part passes exactly when its command exits with 0. Each build
# prints its compiler cache figure (cmake/compilerCache.cmake: one cache for
# every build on the machine, the fresh root's too). The summary
# (tools/steps.sh) gives each part's time, processor time and result with the
# counts its runners printed (ctest's "tests failed out of" and its skipped tests, the
# scripts' "N passed, M failed, K skipped"); the last line adds them up.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh" test || exit 1
"$root/tools/install-deps.sh" web || exit 1
# Firefox and WebKit play the page outside the fresh root only: there, their
# tests are not registered, and the page keeps to its Chromium smoke case.
if [ -z "${DRENCHWICK_IN_FRESH_ROOT:-}" ]; then
  "$root/tools/install-deps.sh" engines || exit 1
fi
cd "$root" || exit 1
jobs=$(nproc)

source "$root/tools/steps.sh"

build_dev() {
  cmake --preset dev >/dev/null && compiler_cache_build "dev build" cmake --build --preset dev -j"$jobs"
}
# The Windows program: its two downloads, then its tests under Wine (the unit
# cases, the pads, the recorded runs, the downloads in a real window). The
# fresh root makes the downloads, which proves the install steps; the cases
# under Wine run once, outside it.
test_windows() {
  "$root/tools/make-windows.sh" || return 1
  [ -z "${DRENCHWICK_IN_FRESH_ROOT:-}" ] || return 0
  compiler_cache_build "windows build (the tests)" cmake --build --preset windows -j"$jobs" &&
    ctest --preset windows -j"$jobs"
}
# Inside the fresh root the page's smoke and error cases prove the install
# steps; the other browser cases (labelled web-full) run once, outside it.
test_web() {
  if [ -n "${DRENCHWICK_IN_FRESH_ROOT:-}" ]; then
    ctest --preset web --label-exclude web-full
  else
    ctest --preset web
  fi
}

step_run "build (dev preset, build/)" build_dev
step_run --counts "ctest (unit, assets, replays, e2e)" ctest --preset dev -j"$jobs"
step_run --counts "address+undefined sanitizers, soak" "$root/tools/sanitize.sh"
step_run --counts "fuzzing the bitmap decoder and the music stream" "$root/tools/fuzz.sh"
step_run --counts "thread sanitizer, the e2e tests" "$root/tools/tsan.sh"
step_run "browser version (web preset, build-web/)" "$root/tools/make-web.sh"
step_run --counts "browser: recorded runs under Node.js, the page" test_web
step_run --counts "Windows program under Wine (windows preset, build-windows/)" test_windows
# The fresh root runs this very command inside; its own totals stay inside it.
if [ -z "${DRENCHWICK_IN_FRESH_ROOT:-}" ]; then
  step_run "fresh Debian 12 machine" "$root/tools/fresh-machine.sh"
fi

steps_summary
echo "Screenshots of the real-window tests: $root/build/artefacts/"
echo "total: $steps_passed of $((steps_passed + steps_failed)) parts passed;" \
  "their runners counted $counted_passed passed, $counted_failed failed, $counted_skipped skipped"
[ "$steps_failed" -eq 0 ]
