#!/usr/bin/env bash
# tools/under-load.sh on a small ctest project of its own: the passes it
# counts for each case and in all (a case that fails once, one that skips,
# one disabled), its exit code, the busy loops it holds while the cases run
# (as many as asked, one a core by default) and that none is left running
# after it ends, also when it is interrupted as Ctrl-C does.
# Usage: underLoad.sh SOURCE_ROOT
set -u
root=$1
work=$(mktemp -d /tmp/drenchwick-under-load-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$root/tests/tools/scriptChecks.sh"

is_busy_loop() { grep -qa drenchwick-busy-loop "/proc/$1/cmdline" 2>/dev/null; }

# The cases. "flaky" fails on its second run; "loops" fails unless every
# loop named to it is a busy loop that runs, and notes them in loops.txt;
# "interrupt" tells the script it runs and waits to be interrupted.
mkdir -p "$work/project" "$work/state"
cat >"$work/case.sh" <<'CASE'
state=$1
case "$2" in
steady) exit 0 ;;
flaky)
  echo x >>"$state/flaky.runs"
  [ "$(wc -l <"$state/flaky.runs")" -ne 2 ] ;;
skipping) exit 77 ;;
loops)
  echo "${UNDER_LOAD_LOOPS:-}" >>"$state/loops.txt"
  for pid in $UNDER_LOAD_LOOPS; do
    grep -qa drenchwick-busy-loop "/proc/$pid/cmdline" || exit 1
    [ "$(awk '{ print $3 }' "/proc/$pid/stat")" = R ] || exit 1
  done ;;
interrupt)
  echo "${UNDER_LOAD_LOOPS:-}" >"$state/interrupted.txt"
  for _ in $(seq 600); do sleep 0.1; done
  exit 1 ;;
esac
CASE
cat >"$work/project/CMakeLists.txt" <<PROJECT
cmake_minimum_required(VERSION 3.25)
project(underLoadFixture NONE)
enable_testing()
foreach(name steady flaky skipping loops interrupt disabled)
  add_test(NAME \${name} COMMAND bash "$work/case.sh" "$work/state" \${name})
endforeach()
set_tests_properties(skipping PROPERTIES SKIP_RETURN_CODE 77)
set_tests_properties(disabled PROPERTIES DISABLED TRUE)
PROJECT
cmake -S "$work/project" -B "$work/project/build" >/dev/null || { echo "FAIL: cannot configure the fixture"; exit 1; }

under_load() { "$root/tools/under-load.sh" "$@" >"$work/out.txt" 2>&1; }
summary() { sed -n '/^--- under load, /,$p' "$work/out.txt" | tail -n +2; }
# loops_left: the busy loops noted by the cases that still run.
loops_left() {
  local pid
  for pid in $(cat "$@" 2>/dev/null); do is_busy_loop "$pid" && echo "$pid"; done
}

# Three runs under two loops: a case that failed once fails the whole.
under_load --runs 3 --loops 2 --test-dir "$work/project/build" -E interrupt
expect "exit code with a failure" "$?" 1
expect "the summary" "$(summary)" "$(printf '%s\n' 'steady: 3 of 3 passed' 'flaky: 2 of 3 passed' \
  'skipping: 0 of 3 passed (3 skipped)' 'loops: 3 of 3 passed' 'total: 8 passed, 1 failed, 3 skipped')"
expect "the loops each run saw" "$(awk '{ print NF }' "$work/state/loops.txt" | tr '\n' ' ')" "2 2 2 "
expect "the same loops in every run" "$(sort -u "$work/state/loops.txt" | wc -l)" 1
expect "loops left after the end" "$(loops_left "$work/state/loops.txt")" ""

# One a core by default; every run passing is a pass.
rm -f "$work/state/loops.txt"
under_load --runs 2 --test-dir "$work/project/build" -R 'steady|loops'
expect "exit code when all passed" "$?" 0
expect "the summary when all passed" "$(summary)" "$(printf '%s\n' 'steady: 2 of 2 passed' \
  'loops: 2 of 2 passed' 'total: 4 passed, 0 failed, 0 skipped')"
expect "loops by default" "$(awk '{ print NF }' "$work/state/loops.txt" | sort -u)" "$(nproc)"
expect "loops left after a pass" "$(loops_left "$work/state/loops.txt")" ""

# A run that names no test is a failure, not nothing to count; so is no ctest.
under_load --runs 1 --loops 1 --test-dir "$work/project/build" -R no-such-case
expect "exit code when no test ran" "$?" 1
grep -qx 'under load: run 1 ran no test' "$work/out.txt" || fail "a run of no test is not named"
under_load --runs 0 --test-dir "$work/project/build"
expect "exit code of --runs 0" "$?" 2
under_load --loops 1
expect "exit code without ctest options" "$?" 2

# Ctrl-C: the terminal interrupts the whole group, ctest and its cases too.
# A shell's background job ignores the interruption; its own group and the
# default action stand in for a terminal's foreground job.
setsid env --default-signal=INT "$root/tools/under-load.sh" --runs 5 --loops 2 \
  --test-dir "$work/project/build" -R interrupt >"$work/out.txt" 2>&1 &
group=$!
for _ in $(seq 600); do [ -s "$work/state/interrupted.txt" ] && break; sleep 0.1; done
[ -s "$work/state/interrupted.txt" ] || fail "the case that waits to be interrupted never ran"
kill -INT -- "-$group"
wait "$group"
expect "exit code when interrupted" "$?" 130
grep -qx 'under load: interrupted' "$work/out.txt" || fail "no word of the interruption: $(cat "$work/out.txt")"
expect "loops noted before the interruption" "$(wc -w <"$work/state/interrupted.txt")" 2
expect "loops left after an interruption" "$(loops_left "$work/state/interrupted.txt")" ""
grep -q '^--- run 2 of 5' "$work/out.txt" && fail "the runs went on after the interruption"

finish_checks "under load"
