#!/usr/bin/env bash
# Runs tests on a busy machine: starts busy loops that hold every core (one
# a core, or as many as given), runs `ctest CTEST_ARGS...` a number of times
# meanwhile, and prints how often each case passed, then the total. A case
# that judges what depends on the script's speed against the game's fails
# here sooner or later; one that judges only what holds at any speed does not.
# The loops are stopped by their process ids when it ends, however it ends
# (Ctrl-C, a failure). The cases see the loops' ids in UNDER_LOAD_LOOPS.
# Exits with 0 only when every case passed every time it ran (a skipped run
# is shown, and neither passes nor fails).
# Usage: tools/under-load.sh [--runs N] [--loops K] CTEST_ARGS...
#        e.g. tools/under-load.sh --runs 10 --loops 2 --preset dev -R audio
set -uo pipefail

runs=3
loops=$(nproc)
while [ $# -gt 0 ]; do
  case "$1" in
  --runs) runs=$2 && shift 2 ;;
  --loops) loops=$2 && shift 2 ;;
  *) break ;;
  esac
done
if ! [[ "$runs" =~ ^[1-9][0-9]*$ && "$loops" =~ ^[0-9]+$ ]] || [ $# -eq 0 ]; then
  echo "usage: $0 [--runs N] [--loops K] CTEST_ARGS..." >&2
  exit 2
fi

log=$(mktemp /tmp/drenchwick-under-load-XXXXXX)
busy_loops=()
stop_loops() {
  local pid
  for pid in "${busy_loops[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${busy_loops[@]}"; do wait "$pid" 2>/dev/null; done
  busy_loops=()
  rm -f "$log"
}
trap stop_loops EXIT
trap 'echo "under load: interrupted" >&2; exit 130' INT
trap 'echo "under load: terminated" >&2; exit 143' TERM

for ((i = 0; i < loops; i++)); do
  bash -c 'while :; do :; done' drenchwick-busy-loop &
  busy_loops+=($!)
done
export UNDER_LOAD_LOOPS="${busy_loops[*]}"
echo "under load: $loops busy loop(s) (${UNDER_LOAD_LOOPS:-none}), $runs run(s) of ctest $*"

# ctest's result lines, "  3/12 Test  #3: NAME ......***Failed   2.01 sec",
# as "NAME RESULT" with RESULT passed, skipped or failed (a time-out, a
# crash, a test that could not start). A disabled test did not run.
results() {
  awk '/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / {
    sub(/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: +/, "")
    name = $1
    result = substr($0, length(name) + 1)
    sub(/^[ .*]+/, "", result)
    if (result ~ /^Passed/) print name, "passed"
    else if (result ~ /^Skipped/) print name, "skipped"
    else if (result !~ /Disabled/) print name, "failed"
  }' "$1"
}

declare -A passed=() skipped=() ran=()
names=()
unfinished=0
for ((run = 1; run <= runs; run++)); do
  echo "--- run $run of $runs"
  ctest "$@" 2>&1 | tee "$log"
  count=0
  while read -r name result; do
    [ -n "${ran[$name]:-}" ] || { names+=("$name") && passed[$name]=0 && skipped[$name]=0 && ran[$name]=0; }
    ran[$name]=$((ran[$name] + 1))
    case "$result" in
    passed) passed[$name]=$((passed[$name] + 1)) ;;
    skipped) skipped[$name]=$((skipped[$name] + 1)) ;;
    esac
    count=$((count + 1))
  done < <(results "$log")
  # A run that named no case (wrong options, a build folder that is not
  # there) is a failure of its own, not a run with nothing to count.
  [ "$count" -gt 0 ] || { echo "under load: run $run ran no test"; unfinished=$((unfinished + 1)); }
done

echo "--- under load, $loops busy loop(s), $runs run(s):"
total_passed=0 total_failed=0 total_skipped=0
for name in "${names[@]}"; do
  failed=$((ran[$name] - passed[$name] - skipped[$name]))
  line="$name: ${passed[$name]} of ${ran[$name]} passed"
  [ "${skipped[$name]}" -eq 0 ] || line+=" (${skipped[$name]} skipped)"
  echo "$line"
  total_passed=$((total_passed + passed[$name]))
  total_failed=$((total_failed + failed))
  total_skipped=$((total_skipped + skipped[$name]))
done
echo "total: $total_passed passed, $total_failed failed, $total_skipped skipped"
[ "$total_failed" -eq 0 ] && [ "$unfinished" -eq 0 ]
