#!/usr/bin/env bash
# Builds Drenchwick and runs every test: the unit tests, the asset checks, the
# recorded runs, the sound tests and the real-window tests (ctest); then the
# sanitizer builds with a million-frame soak, the bitmap decoder's fuzzing and
# the real program under the thread sanitizer; last, the whole set-up again on
# a fresh Debian 12 root (tools/fresh-machine.sh). Every part runs even when an
# earlier one fails; the summary gives each part's time and result.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh" test || exit 1
jobs=$(nproc)

passed=0
failed=0
summary=()

# part [--by-exit-code] NAME COMMAND...: runs a part, adds its "N passed, M
# failed" line (or its exit code) to the totals and remembers its time.
part() {
  local by_exit_code=0 name start log status counts
  if [ "$1" = --by-exit-code ]; then
    by_exit_code=1
    shift
  fi
  name=$1
  shift
  echo
  echo "=== $name"
  start=$(date +%s)
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  [ "$by_exit_code" -eq 1 ] && : >"$log"
  counts=$(grep -E '^([A-Za-z]+: )?[0-9]+ passed, [0-9]+ failed' "$log" | tail -n1 | grep -oE '[0-9]+ passed, [0-9]+ failed')
  if [ -z "$counts" ]; then
    counts=$(grep -oE '[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n1 |
      awk '{ print $9 - $4 " passed, " $4 " failed" }')
  fi
  rm -f "$log"
  if [ -z "$counts" ]; then
    [ "$status" -eq 0 ] && counts="1 passed, 0 failed" || counts="0 passed, 1 failed"
  elif [ "$status" -ne 0 ] && echo "$counts" | grep -q ' 0 failed'; then
    counts="${counts%%,*}, 1 failed" # it failed in a way its own count did not show
  fi
  passed=$((passed + $(echo "$counts" | awk '{ print $1 }')))
  failed=$((failed + $(echo "$counts" | awk '{ print $3 }')))
  summary+=("$(printf '%-34s %5ss  %s' "$name" $(($(date +%s) - start)) "$counts")")
}

build="$root/build"
configure_and_build() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRENCHWICK_TESTS=ON >/dev/null &&
    cmake --build "$build" -j"$jobs"
}
run_ctest() { (cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 600); }

part "build" configure_and_build
part "ctest (unit, assets, replays, e2e)" run_ctest
part "address+undefined sanitizers, soak" "$root/tools/sanitize.sh"
part "fuzzing the bitmap decoder and the music stream" "$root/tools/fuzz.sh"
part "thread sanitizer, real program" "$root/tools/tsan.sh"
# The fresh root runs this very command inside; its own totals stay inside it:
# the part counts as one check, judged by its exit code.
if [ -z "${DRENCHWICK_IN_FRESH_ROOT:-}" ]; then
  part --by-exit-code "fresh Debian 12 machine" "$root/tools/fresh-machine.sh"
fi

echo
echo "=== summary"
printf '%s\n' "${summary[@]}"
echo "Screenshots of the real-window tests: $build/artefacts/"
echo "total: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
