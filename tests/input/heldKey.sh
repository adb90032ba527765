#!/usr/bin/env bash
# Drives heldKeyProbe with xdotool in a private Xvfb with key auto-repeat on.
#
# heldKey.sh PROBE auto-repeat   A held for three seconds is down in every
#                                snapshot from its press to its release.
# heldKey.sh PROBE focus-lost    A held, the focus moves to another window, A is
#                                released there: the probe's snapshot shows A up.
#
# Every wait polls with a generous time-out; the only fixed pause is the hold.
set -u
source "$(dirname "$0")/../../fixtures/xserver.sh"
probe=$1
scenario=$2
work=$(mktemp -d /tmp/drenchwick-input-XXXXXX)
pids=()

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  x_stop
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- probe output (events and the last snapshots):" >&2
  grep -v '^snapshot' "$work/probe.txt" | sort | uniq -c >&2
  tail -n 5 "$work/probe.txt" >&2
  exit 1
}

last_snapshot() { grep '^snapshot' "$work/probe.txt" | tail -n 1; }
key_seen() { last_snapshot | grep -q " key=$1 "; }
window_of() { sed -n 's/^window //p' "$1" | head -n 1; }
snapshot_number() { last_snapshot | cut -d' ' -f2; }
# snapshots_reach NUMBER: true once the probe has taken snapshot NUMBER.
snapshots_reach() { [ "$(snapshot_number)" -ge "$1" ]; }

# start_probe OUTPUT ARGS...: starts the probe and waits for its window; sets WINDOW.
start_probe() {
  local output=$1
  shift
  "$probe" "$@" >"$output" 2>&1 &
  pids+=($!)
  wait_until 60 grep -q '^window ' "$output" || fail "the probe window did not appear"
  WINDOW=$(window_of "$output")
}

focus() { x_focus "$1" || fail "cannot focus window $1"; }

start_xvfb 250 30 # repeats after 250 ms, 30 a second
start_probe "$work/probe.txt" --trace
probe_window=$WINDOW
wait_until 30 grep -q '^snapshot' "$work/probe.txt" || fail "the probe takes no snapshots"
focus "$probe_window"

case "$scenario" in
auto-repeat)
  xdotool keydown a
  wait_until 30 key_seen 1 || fail "A held is never seen down"
  sleep 3 # the hold itself: about a hundred auto-repeats
  xdotool keyup a
  wait_until 30 key_seen 0 || fail "A released is never seen up"
  # From the first snapshot with A down, the states must be one run of downs
  # and then ups only.
  runs=$(grep '^snapshot' "$work/probe.txt" | sed -n 's/.* key=\([01]\) .*/\1/p' |
    sed -n '/1/,$p' | uniq | tr -d '\n')
  [ "$runs" = "10" ] || fail "A was seen up while held (states from the press: $runs)"
  downs=$(grep '^snapshot' "$work/probe.txt" | grep -c ' key=1 ')
  [ "$downs" -ge 150 ] || fail "A was down in only $downs snapshots of a three-second hold"
  repeats=$(last_snapshot | sed 's/.*keydowns=\([0-9]*\).*/\1/')
  [ "$repeats" -ge 10 ] || fail "only $repeats key-downs: auto-repeat did not happen, so this proves nothing"
  echo "A down in $downs snapshots in a row, through $repeats key-downs"
  ;;
focus-lost)
  start_probe "$work/other.txt" --other
  other_window=$WINDOW
  focus "$probe_window"
  xdotool keydown a
  wait_until 30 key_seen 1 || fail "A held is never seen down"
  focus "$other_window"
  xdotool keyup a # reaches the other window only
  wait_until 30 key_seen 0 || fail "A released in another window stays down"
  last_snapshot | grep -q ' keyups=0$' || fail "the release reached the probe: the focus did not move"
  focus "$probe_window"
  after=$(($(snapshot_number) + 10))
  wait_until 30 snapshots_reach "$after" || fail "the probe stopped taking snapshots"
  key_seen 0 || fail "A is down again after the focus came back"
  echo "A released in another window is up in the probe"
  ;;
*)
  fail "unknown scenario $scenario"
  ;;
esac
