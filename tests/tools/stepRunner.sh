#!/usr/bin/env bash
# The step runner of the long commands (tools/steps.sh): the counts (passed,
# failed, skipped) it reads from a runner's output, the processor time it
# reads from bash's `times` and counts for each step, the totals and rows of
# steps that pass and fail, the closing line and exit code, and the sanitizer
# options it reads from the presets.
# Usage: stepRunner.sh SOURCE_ROOT
set -u
root=$1
source "$root/tools/steps.sh"
work=$(mktemp -d /tmp/drenchwick-steps-XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$root/tests/tools/scriptChecks.sh"

# The output of a runner (its lines joined by |) and the counts read from it.
while IFS='~' read -r output wanted; do
  printf '%b\n' "$output" | tr '|' '\n' >"$work/log"
  expect "counts in '$output'" "$(runner_counts "$work/log")" "$wanted"
done <<'CASES'
100% tests passed, 0 tests failed out of 42|Total Test time (real) = 3.1 sec~42 passed, 0 failed, 0 skipped
90% tests passed, 2 tests failed out of 20|100% tests passed, 0 tests failed out of 5~23 passed, 2 failed, 0 skipped
99% tests passed, 1 tests failed out of 250|ctest row   250 s  FAILED   249 passed, 1 failed|whole run: 9 s|251 passed, 1 failed~251 passed, 1 failed, 0 skipped
soak: 3 passed, 0 failed~3 passed, 0 failed, 0 skipped
1 passed, 0 failed|later: 7 passed, 2 failed~7 passed, 2 failed, 0 skipped
sanitizers: 40 passed, 1 failed, 3 skipped~40 passed, 1 failed, 3 skipped
75% tests passed, 1 tests failed out of 4||The following tests did not run:|\t  2 - Music.Case (Skipped)|\t  3 - web.smoke (Skipped)|\t  5 - old (Disabled)||The following tests FAILED:|\t  4 - bad (Failed)~1 passed, 1 failed, 2 skipped
100% tests passed, 0 tests failed out of 3|The following tests did not run:|\t  1 - a (Skipped)|100% tests passed, 0 tests failed out of 2|The following tests did not run:|\t  7 - b (Skipped)~3 passed, 0 failed, 2 skipped
[100%] Built target drenchwick|nothing counted here~
CASES

# Processor time as bash's `times` prints it (the shell's user and system
# time, then its children's), in hundredths of a second.
while IFS='~' read -r output wanted; do
  expect "processor time of '$output'" "$(processor_centiseconds "$(printf '%b' "$output")")" "$wanted"
done <<'CASES'
0m0.000s 0m0.000s\n0m0.000s 0m0.000s~0
0m0.010s 0m0.004s\n0m1.500s 0m0.250s~176
1m2.500s 0m0.500s\n12m0.000s 0m30.005s~81301
CASES

# A step's processor time counts the processes it ran, not only the runner's
# shell: a child that spends a second of processor time (by its own count,
# whatever the machine's speed) shows at least a second in the step's row.
spend_a_processor_second() {
  bash -c 'file=$(mktemp)
    while :; do
      for ((i = 0; i < 20000; i++)); do :; done
      times >"$file"
      read -r user system <"$file"
      [[ "$user $system" =~ ^([0-9]+)m([0-9]+).*\ ([0-9]+)m([0-9]+) ]] &&
        (((BASH_REMATCH[1] + BASH_REMATCH[3]) * 60 + BASH_REMATCH[2] + BASH_REMATCH[4] >= 1)) && break
    done
    rm -f "$file"'
}
(
  step_run "a busy child" spend_a_processor_second
  steps_summary
) >"$work/processor.txt"
row_processor=$(sed -nE 's/^a busy child +[0-9]+ s +([0-9]+) s  passed *$/\1/p' "$work/processor.txt")
heading_processor=$(sed -nE 's/^---- a busy child: passed in [0-9]+ s \(processor ([0-9]+) s\)$/\1/p' \
  "$work/processor.txt")
[ -n "$row_processor" ] && [ "$row_processor" -ge 1 ] ||
  fail "the busy child's row shows no second of processor time: $(grep '^a busy child' "$work/processor.txt")"
expect "the busy child's processor time in its heading and its row" "$heading_processor" "$row_processor"
grep -qE '^step +time +processor  result +counts$' "$work/processor.txt" || fail "the summary has no column names"
whole_processor=$(sed -nE 's/^whole run: [0-9]+ s, processor ([0-9]+) s$/\1/p' "$work/processor.txt")
[ -n "$whole_processor" ] || fail "no whole run line with its processor time"
[ "${whole_processor:-0}" -ge "${row_processor:-1}" ] || fail "the whole run's processor time is below its step's"

# A step runs in the runner's shell: what it sets is there for the next steps
# and for the clean-up (the fresh-machine check removes the roots it listed).
remember() { remembered=$1; }
expect "a variable set by a step" \
  "$(step_run "a step that sets a variable" remember "the root's path" >/dev/null && echo "${remembered:-}")" \
  "the root's path"

# Steps: a build that fails, a counted one that fails, a counted one that
# passes with a skipped test, and an uncounted one that passes.
counted_step() {
  printf '%s\n' "$1% tests passed, $2 tests failed out of $3" "The following tests did not run:"
  for ((i = 0; i < $4; i++)); do printf '\t%3d - skipped case (Skipped)\n' "$i"; done
  [ "$2" -eq 0 ]
}
# A ctest run whose failed case said why far above its summary.
failing_tests() {
  echo "FAIL: holding S fired no water"
  printf '%s\n' "not ok 1 - the page plays" "  ---" "  error: |-" "    the title differs" "    " \
    "    3 !== 0" "  code: 'ERR_ASSERTION'" "  stack: |-" "    at playSmoke"
  seq -f 'summary line %g' 1 40
  false
}
failing_build() {
  seq -f 'compiling part %g' 1 40
  echo "error: no such file: zombie.h"
  false
}
(
  step_run "a build" failing_build
  expect "a failed step's status" "$?" 1
  step_run --counts "tests with a failure" counted_step 50 1 2 0
  step_run --counts "tests" counted_step 100 0 10 1
  step_run "a soak" echo "the soak went well"
  step_run "a test run" failing_tests
  expect "steps" "$steps_passed passed, $steps_failed failed" "2 passed, 3 failed"
  expect "counted" "$counted_passed passed, $counted_failed failed, $counted_skipped skipped" \
    "10 passed, 1 failed, 1 skipped"
  steps_finish
) >"$work/run.txt"
status=$?
expect "exit code of a run with failures" "$status" 1
expect "closing line" "$(tail -n1 "$work/run.txt")" "11 passed, 3 failed, 1 skipped"
# The expectations inside the run: any FAIL line but the test run's own.
inside=$(grep '^FAIL' "$work/run.txt" | grep -vx 'FAIL: holding S fired no water')
[ -z "$inside" ] || fail "inside the run: $inside"
grep -qE '^a build +[0-9]+ s +[0-9]+ s  FAILED \(exit code 1\) *$' "$work/run.txt" || fail "no row of the failed build"
grep -qE '^tests with a failure +[0-9]+ s +[0-9]+ s  FAILED \(exit code 1\) +1 passed, 1 failed, 0 skipped$' \
  "$work/run.txt" || fail "no row of the failed tests with their counts"
grep -qE '^tests +[0-9]+ s +[0-9]+ s  passed +9 passed, 0 failed, 1 skipped$' "$work/run.txt" ||
  fail "no row of the passing tests with their skipped one"
# After the table, the last lines of each failed step, and only of those:
# read from its end, the run still says why.
after_table=$(sed -n '/^whole run: /,$p' "$work/run.txt")
grep -qx -- '-- a build, its last lines:' <<<"$after_table" || fail "no heading for the failed build's lines"
grep -qx 'error: no such file: zombie.h' <<<"$after_table" || fail "the failed build's last line is not repeated"
grep -qx 'compiling part 40' <<<"$after_table" || fail "the failed build's lines before its last are not repeated"
grep -qx 'compiling part 1' <<<"$after_table" && fail "more than the failed build's last lines are repeated"
grep -qx -- '-- tests with a failure, its last lines:' <<<"$after_table" || fail "no lines of the failed tests"
grep -q 'the soak went well' <<<"$after_table" && fail "a passing step's lines are repeated"
# A failed test's own reasons, printed above its runner's last lines, end the
# step's lines, a browser case's error with the lines of its block; the build
# named none.
expect "the reasons after the failed tests' lines" \
  "$(sed -n '/^-- a test run, the reasons/,$p' <<<"$after_table" | grep -v '^[0-9]* passed')" \
  "$(printf -- '%s\n' '-- a test run, the reasons its tests gave:' 'FAIL: holding S fired no water' \
    'not ok 1 - the page plays' '  error: |-' '    the title differs' '    3 !== 0')"
grep -q -- '-- a build, the reasons' <<<"$after_table" && fail "reasons are named for a build that gave none"
# A nested run's closing line carries its skipped cases to the outer run.
cat >"$work/nested.sh" <<NESTED
source "$root/tools/steps.sh"
$(declare -f counted_step)
step_run --counts inner counted_step 100 0 4 2
steps_finish
NESTED
(
  step_run --counts "a nested run" bash "$work/nested.sh"
  expect "skipped through a nested run" "$counted_passed passed, $counted_skipped skipped" \
    "2 passed, 2 skipped"
) >"$work/nested.txt"
grep -q '^FAIL' "$work/nested.txt" && fail "nested: $(grep '^FAIL' "$work/nested.txt")"
(step_run "all" true && steps_finish) >"$work/passing.txt"
expect "exit code of a passing run" "$?" 0

# The scripts run the soak and the fuzzers with the options of the asan test
# preset, read from CMakePresets.json.
expect "ASAN_OPTIONS" "$(preset_environment asan ASAN_OPTIONS)" \
  "$(sed -n 's/.*"ASAN_OPTIONS": "\(.*\)",*$/\1/p' "$root/CMakePresets.json")"
preset_environment asan NO_SUCH_OPTIONS >/dev/null 2>&1 && fail "a variable the preset does not set reads as set"

finish_checks "step runner"
