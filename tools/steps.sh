# The steps of a long check (tools/sanitize.sh, tools/fuzz.sh): a heading for
# each section, a record of each check with its time, and a summary whose last
# line is "N passed, M failed". Source it, then call section, record and
# finish; finish ends the script with 0 only when nothing failed.

passed=0
failed=0
timings=()
section_start=$SECONDS

section() {
  printf '\n==== %s\n' "$1"
  section_start=$SECONDS
}

# record NAME OK|FAILED: counts one check and notes how long its section took.
record() {
  local seconds=$((SECONDS - section_start))
  if [ "$2" = OK ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  timings+=("$(printf '%-34s %-6s %4d s' "$1" "$2" "$seconds")")
  printf -- '---- %s: %s in %d s\n' "$1" "$2" "$seconds"
}

finish() {
  printf '\n==== Summary\n'
  printf '%s\n' "${timings[@]}"
  printf 'whole run: %d s\n' "$SECONDS"
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}

# need_clang_tools CHECK: the sanitizer builds need clang++, and their reports
# name functions and lines only with llvm-symbolizer; without either, CHECK
# fails and the run ends here.
need_clang_tools() {
  local tool
  for tool in clang++ llvm-symbolizer; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is missing: run tools/install-deps.sh test"
      record "$1" FAILED
      finish
    fi
  done
}

# build_preset PRESET CHECK: configures and builds a sanitizer preset from the
# project's root (clang's tools first); a failed build ends the run.
build_preset() {
  need_clang_tools "$2"
  if (cd "$root" && cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j"$(nproc)"); then
    record "$2" OK
  else
    record "$2" FAILED
    finish
  fi
}
