# The checks the tools' script tests share: a failure is counted, not fatal,
# so one run lists every fault; finish_checks NAME ends the test with its verdict.
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect WHAT ACTUAL WANTED
expect() { [ "$2" = "$3" ] || fail "$1: '$2', expected '$3'"; }

# finish_checks NAME: "NAME: passed" or "NAME: N failed", and the exit status.
finish_checks() {
  if [ "$failures" -eq 0 ]; then echo "$1: passed"; else echo "$1: $failures failed"; fi
  [ "$failures" -eq 0 ]
}
