#!/usr/bin/env bash
# Builds Drenchwick and runs every test: the unit tests, the asset checks, the
# recorded runs, the sound tests and the real-window tests (ctest, the `dev`
# preset); then the sanitizer builds with a million-frame soak, the fuzzing of
# the bitmap decoder and the music stream, and the real-window tests again
# under the thread sanitizer; last, the whole set-up again on a fresh Debian 12
# root (tools/fresh-machine.sh). Every part runs even when an earlier one
# fails, and a part passes exactly when its command exits with 0. The summary
# gives each part's time and result with the counts its runners printed
# (ctest's "tests failed out of", the scripts' "N passed, M failed"); the last
# line adds them up.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh" test || exit 1
cd "$root" || exit 1
jobs=$(nproc)

parts_passed=0
parts_failed=0
checks_passed=0
checks_failed=0
summary=()

# counts_in LOG: the "N passed, M failed" that the part's runner printed: a
# script's own closing line when it prints one (it holds its ctest run), else
# ctest's "N tests failed out of M" lines added up; nothing when neither shows.
counts_in() {
  local own
  own=$(grep -E '^([A-Za-z]+: )?[0-9]+ passed, [0-9]+ failed' "$1" | tail -n1 | grep -oE '[0-9]+ passed, [0-9]+ failed')
  if [ -n "$own" ]; then
    echo "$own"
    return
  fi
  grep -oE '[0-9]+ tests failed out of [0-9]+' "$1" |
    awk '{ failed += $1; all += $6 } END { if (NR) print all - failed " passed, " failed " failed" }'
}

# part [--no-counts] NAME COMMAND...: runs a part with its output shown;
# it passes when the command exits with 0. Its time, result and counts go to
# the summary, its counts to the totals (--no-counts: they stay out).
part() {
  local use_counts=1 name start log status counts result
  if [ "$1" = --no-counts ]; then
    use_counts=0
    shift
  fi
  name=$1
  shift
  echo
  echo "=== $name"
  start=$SECONDS
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  counts=""
  [ "$use_counts" -eq 1 ] && counts=$(counts_in "$log")
  rm -f "$log"
  if [ "$status" -eq 0 ]; then
    result=passed
    parts_passed=$((parts_passed + 1))
  else
    result="FAILED (exit code $status)"
    parts_failed=$((parts_failed + 1))
  fi
  if [ -n "$counts" ]; then
    checks_passed=$((checks_passed + $(echo "$counts" | awk '{ print $1 }')))
    checks_failed=$((checks_failed + $(echo "$counts" | awk '{ print $3 }')))
  fi
  summary+=("$(printf '%-50s %5ss  %-24s %s' "$name" $((SECONDS - start)) "$result" "${counts:-}")")
}

build_dev() { cmake --preset dev >/dev/null && cmake --build --preset dev -j"$jobs"; }

part "build (dev preset, build/)" build_dev
part "ctest (unit, assets, replays, e2e)" ctest --preset dev -j"$jobs"
part "address+undefined sanitizers, soak" "$root/tools/sanitize.sh"
part "fuzzing the bitmap decoder and the music stream" "$root/tools/fuzz.sh"
part "thread sanitizer, the e2e tests" "$root/tools/tsan.sh"
# The fresh root runs this very command inside; its own totals stay inside it.
if [ -z "${DRENCHWICK_IN_FRESH_ROOT:-}" ]; then
  part --no-counts "fresh Debian 12 machine" "$root/tools/fresh-machine.sh"
fi

echo
echo "=== summary"
printf '%s\n' "${summary[@]}"
echo "Screenshots of the real-window tests: $root/build/artefacts/"
echo "total: $parts_passed of $((parts_passed + parts_failed)) parts passed;" \
  "their runners counted $checks_passed passed, $checks_failed failed"
[ "$parts_failed" -eq 0 ]
