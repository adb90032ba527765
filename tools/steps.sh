# The step runner of the long commands (tools/test.sh, tools/sanitize.sh,
# tools/fuzz.sh, tools/fresh-machine.sh): a heading for each step, its time and
# result, the counts its runner printed, and a summary table. step_run returns
# the step's status, so each caller keeps its own failure policy: go on, or
# stop at the first failure. Source it, then:
#
#   step_run [--counts] NAME COMMAND...   runs a step with its output shown; it
#                                         passes when the command exits with 0;
#                                         --counts: the runner's counts
#                                         (runner_counts) go to its row
#   steps_summary                         the table: time, processor time,
#                                         result, counts
#   compiler_cache_build NAME COMMAND...  runs a build and prints the compiler
#                                         cache's hits and misses in it
#                                         (tools/compiler-cache.sh)
#   steps_finish                          the summary, "N passed, M failed,
#                                         K skipped" and an exit, 0 only when
#                                         nothing failed
#
# steps_label (say "fresh machine: ") goes before every heading, so that
# nested runs can be told apart. A step's processor time (user and system, of
# the runner's shell and every process of the step it waited for) beside its
# time tells how much of the machine it kept busy: a part that waits most of
# its time could run beside another. The totals are steps_passed and steps_failed
# (the steps), counted_passed, counted_failed and counted_skipped (the
# runners' counts). A skipped case is neither passed nor failed: it is shown,
# so that a run that passes by skipping is seen. The summary ends with the
# last lines each failed step printed, so that a log read from its end (a CI
# page shows only the last lines) still says why.

steps_label=${steps_label:-}
source "$(dirname "${BASH_SOURCE[0]}")/compiler-cache.sh"
steps_passed=0
steps_failed=0
counted_passed=0
counted_failed=0
counted_skipped=0
uncounted_passed=0 # the steps that printed no counts, one check each
uncounted_failed=0
steps_rows=()
steps_failures=() # the last lines of each failed step, for the summary
steps_tail_lines=${steps_tail_lines:-25}

# runner_counts LOG: "N passed, M failed, K skipped" as the runner of a step
# printed it: a script's own closing line when it prints one (it holds its
# ctest run; a line without skipped cases counts none), else ctest's "N tests
# failed out of M" lines added up, less the tests that ctest lists as
# "(Skipped)" (a GTest case that skipped, a test with a skip code), which it
# counts among the passed ones; nothing when neither shows. This is the one
# place that reads ctest's summary.
runner_counts() {
  local own
  own=$(grep -E '^([A-Za-z]+: )?[0-9]+ passed, [0-9]+ failed' "$1" | tail -n1 |
    grep -oE '[0-9]+ passed, [0-9]+ failed(, [0-9]+ skipped)?')
  if [ -n "$own" ]; then
    [[ "$own" == *skipped ]] || own="$own, 0 skipped"
    echo "$own"
    return
  fi
  awk '/[0-9]+ tests failed out of [0-9]+/ {
         match($0, /[0-9]+ tests failed out of [0-9]+/)
         split(substr($0, RSTART, RLENGTH), words, " ")
         failed += words[1]; all += words[6]; runs++ }
       /^[ \t]+[0-9]+ - .* \(Skipped\)$/ { skipped++ }
       END { if (runs) print all - failed - skipped " passed, " failed " failed, " skipped + 0 " skipped" }' "$1"
}

# steps_reasons LOG NAME: the reasons a failed step's tests gave (a script's
# "FAIL: " lines, GoogleTest's failed cases, a browser case's error, a
# sanitizer's or libFuzzer's report), printed last: a ctest run ends with its
# summary, which names a failed test but not why, and the reason may lie far
# above the step's last lines.
steps_reasons() {
  local reasons
  # A browser case's error may be a block ("error: |-") whose lines follow,
  # as an assertion's message and its two values do.
  reasons=$(awk '
    block && /^ *$/ { next }
    block && match($0, /[^ ]/) > indent && shown < 4 { print; shown++; next }
    { block = 0 }
    /^ +error: [|>]-?$/ { print; block = 1; indent = match($0, /[^ ]/); shown = 0; next }
    /^(FAIL: |\[  FAILED  \] [A-Za-z]|not ok | +error: |==[0-9]+== ?ERROR|SUMMARY: )/' "$1" |
    head -n 16)
  [ -z "$reasons" ] || printf -- '-- %s, the reasons its tests gave:\n%s\n' "$2" "$reasons"
}

# processor_centiseconds TIMES: the processor time that bash's `times`
# printed (its shell's and its children's user and system times, as
# "1m2.500s" each), in hundredths of a second: a step's share is the
# difference of two readings, rounded to seconds only when shown.
processor_centiseconds() {
  awk '{ for (i = 1; i <= NF; i++) if (match($i, /^[0-9]+m[0-9.]+s$/)) {
           split($i, parts, "m"); sum += parts[1] * 60 + parts[2] } }
       END { printf "%d\n", sum * 100 + 0.5 }' <<<"$1"
}

# steps_processor_read VARIABLE: sets VARIABLE to this shell's processor time
# (in hundredths of a second) so far with that of the children it waited for. `times` runs in this shell,
# never in a subshell (whose counts start from nothing), so its lines go
# through a file.
steps_processor_read() {
  local file
  file=$(mktemp)
  times >"$file"
  printf -v "$1" '%s' "$(processor_centiseconds "$(cat "$file")")"
  rm -f "$file"
}

step_run() {
  local with_counts=0 name start status log counts="" result passed failed skipped
  local processor_start processor
  if [ "$1" = --counts ]; then
    with_counts=1
    shift
  fi
  name=$1
  shift
  printf '\n==== %s%s\n' "$steps_label" "$name"
  start=$SECONDS
  log=$(mktemp)
  steps_processor_read processor_start
  # The step runs in this shell, not in a pipeline's subshell: what it sets
  # (a variable, a list of roots to remove, a trap) is there for the next
  # steps and for the clean-up. tee is waited for, so the log is whole.
  { "$@"; } > >(tee "$log") 2>&1
  status=$?
  wait $!
  [ "$with_counts" -eq 0 ] || counts=$(runner_counts "$log")
  steps_processor_read processor
  processor=$(((processor - processor_start + 50) / 100))
  if [ "$status" -eq 0 ]; then
    result=passed
    steps_passed=$((steps_passed + 1))
  else
    result="FAILED (exit code $status)"
    steps_failed=$((steps_failed + 1))
    steps_failures+=("$(printf -- '-- %s%s, its last lines:\n' "$steps_label" "$name"
      tail -n "$steps_tail_lines" "$log"
      steps_reasons "$log" "$steps_label$name")")
  fi
  rm -f "$log"
  if [ -n "$counts" ]; then
    read -r passed _ failed _ skipped _ <<<"$counts"
    counted_passed=$((counted_passed + passed))
    counted_failed=$((counted_failed + failed))
    counted_skipped=$((counted_skipped + skipped))
  elif [ "$status" -eq 0 ]; then
    uncounted_passed=$((uncounted_passed + 1))
  else
    uncounted_failed=$((uncounted_failed + 1))
  fi
  printf -- '---- %s%s: %s in %d s (processor %d s)\n' "$steps_label" "$name" "$result" \
    $((SECONDS - start)) "$processor"
  steps_rows+=("$(printf '%-50s %5d s %7d s  %-24s %s' "$name" $((SECONDS - start)) "$processor" \
    "$result" "$counts")")
  return "$status"
}

steps_summary() {
  printf '\n==== %ssummary\n' "$steps_label"
  printf '%-50s %7s %9s  %-24s %s\n' step time processor result counts
  printf '%s\n' "${steps_rows[@]}"
  local processor
  steps_processor_read processor
  printf 'whole run: %d s, processor %d s\n' "$SECONDS" $(((processor + 50) / 100))
  [ "${#steps_failures[@]}" -eq 0 ] || printf '%s\n' "${steps_failures[@]}"
}

# The checks of a run: every step counts its runner's tests, or itself when
# its runner printed no counts.
steps_finish() {
  steps_summary
  echo "$((counted_passed + uncounted_passed)) passed, $((counted_failed + uncounted_failed)) failed," \
    "$counted_skipped skipped"
  [ "$steps_failed" -eq 0 ]
  exit $?
}

# need_clang_tools: the sanitizer builds need clang++, and their reports name
# functions and lines only with llvm-symbolizer.
need_clang_tools() {
  local tool
  for tool in clang++ llvm-symbolizer; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is missing: run tools/install-deps.sh test"
      return 1
    fi
  done
}

# build_preset PRESET: configures and builds a sanitizer preset from the
# project's root, clang's tools first.
build_preset() {
  need_clang_tools && (cd "$root" && cmake --preset "$1" >/dev/null &&
    compiler_cache_build "$1 build" cmake --build --preset "$1" -j"$(nproc)")
}

# preset_environment PRESET VARIABLE: the value a test preset of
# CMakePresets.json gives to an environment variable, so that the scripts run
# with the very options ctest uses.
preset_environment() {
  cmake -DPRESET="$1" -DVARIABLE="$2" -P "$root/tools/presetEnvironment.cmake"
}
