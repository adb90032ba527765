#!/usr/bin/env bash
# Builds the real program with the thread sanitizer (build-tsan) and plays it
# under a private Xvfb: start-up and a closed window, 30 seconds of scripted
# play, music that loops, and a fatal error on the frame thread. Every run
# fails on any report of the sanitizer; tests/e2e/tsan.supp silences reports
# that lie wholly inside third-party libraries. Installs nothing (see
# tools/install-deps.sh). Prints "N passed, M failed" at the end.
# Usage: tools/tsan.sh [CASE...]
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-tsan"
CASES=(close-in-start-up scripted-play music-loops error-on-frame-thread)

# One case in a process of its own, so that the harness's clean-up (Xvfb, the
# game, the run folder) runs whatever way the case ends.
if [ "${1:-}" = --run-case ]; then
  export GAME="$build/drenchwick" SOURCE="$root" CLOSE_WINDOW="$build/tests/e2e/closeWindow"
  export ARTEFACTS="$build/artefacts/tsan-$2"
  . "$root/tests/e2e/lib.sh"

  MUSIC_STARTED="SE.message: Music ../sfx/music.mp3 is started to play"

  # start_game_under_tsan: the first report ends the game with exit code 66.
  start_game_under_tsan() {
    start_game TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 suppressions=$root/tests/e2e/tsan.supp"
  }

  # no_report EXPECTED: the sanitizer found nothing, and the game ended with
  # the exit code EXPECTED.
  no_report() {
    if grep -q "ThreadSanitizer" "$RUN/run/stderr.txt"; then
      sed -n '/WARNING: ThreadSanitizer/,/^SUMMARY: ThreadSanitizer/p' "$RUN/run/stderr.txt" >&2
      fail "ThreadSanitizer reported (exit code $EXIT_CODE)"
    fi
    [ "$EXIT_CODE" -lt 128 ] || fail "the game died of signal $((EXIT_CODE - 128))"
    [ "$EXIT_CODE" -eq "$1" ] || fail "exit code $EXIT_CODE, expected $1"
  }

  # ended_or COMMAND...: the game has ended, or the command passes.
  ended_or() { ! kill -0 "$GAME_PID" 2>/dev/null || "$@"; }

  # wait_running SECONDS WHAT COMMAND...: waits for the command to pass while
  # the game runs; a game that ended on the way shows its report, if any.
  wait_running() {
    local seconds=$1 what=$2
    shift 2
    wait_until "$seconds" ended_or "$@"
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      wait_for_exit 5
      no_report 0
      fail "the game ended before $what"
    fi
    "$@" || fail "no $what within $seconds s"
  }

  # hold KEY SECONDS: the key held down for that long.
  hold() {
    focus_game
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
  }

  start_xvfb
  make_run_folder
  case "$2" in
  close-in-start-up)
    # The close arrives while the first draws create the engines.
    start_game_under_tsan
    deadline=$((SECONDS + 120))
    until id=$(game_window); do
      kill -0 "$GAME_PID" 2>/dev/null && [ $SECONDS -lt $deadline ] || break
    done
    if [ -z "${id:-}" ]; then
      wait_for_exit 5
      no_report 0
      fail "the game window did not appear"
    fi
    "$CLOSE_WINDOW" "$id"
    wait_for_exit 120
    no_report 0
    ;;
  scripted-play)
    # About 30 s of play at a tick of 17 ms: out past the first hydrant's
    # trigger, back under the hydrant at (100, 100) (walking up, it stops him
    # within reach), mount, fire both ways, walk on the hose, unmount, wander,
    # then Escape.
    start_game_under_tsan
    wait_running 120 "the music's start" grep -qF "$MUSIC_STARTED" "$RUN/run/stdout.txt"
    wait_for_window
    key_press space
    wait_for_screen 30 in-play in_play || fail "SPACE did not start the game"
    hold Right 1.0
    hold Left 2.0
    hold Up 1.0
    hold a 2.5
    screenshot mounted >/dev/null
    hold s 2.0
    hold Right 0.3
    hold s 2.0
    hold Down 0.5
    hold s 1.5
    key_press a
    hold Right 2.0
    hold Down 1.0
    hold Left 1.5
    hold Up 1.5
    hold Right 3.0
    # Should the zombies have won by now, back to the title and into a new game.
    key_press space
    key_press space
    hold Left 2.0
    hold s 1.0
    hold Up 2.0
    hold Right 2.0
    wait_running 1 "the end of play" true
    screenshot after-play >/dev/null
    key_press Escape
    wait_for_exit 60
    no_report 0
    expect_last_line "$RUN/run/stdout.txt" goodbye
    ;;
  music-loops)
    # The frame thread starts a 1 s tune again each time it ends.
    make_tone_mp3 1 "$RUN/sfx/music.mp3"
    start_game_under_tsan
    wait_running 120 "the music's fourth start" at_least 4 "$RUN/run/stdout.txt" "$MUSIC_STARTED"
    wait_for_window
    key_press Escape
    wait_for_exit 60
    no_report 0
    ;;
  error-on-frame-thread)
    # A new music file without audio: the restart at the tune's end fails on
    # the frame thread, which ends the program while the main thread runs.
    make_tone_mp3 1 "$RUN/sfx/music.mp3"
    start_game_under_tsan
    wait_running 120 "the music's start" grep -qF "$MUSIC_STARTED" "$RUN/run/stdout.txt"
    # Swapped in whole: the open file keeps its bytes, the restart opens the new one.
    random_bytes 4096 5 >"$RUN/sfx/noise.mp3"
    mv "$RUN/sfx/noise.mp3" "$RUN/sfx/music.mp3"
    wait_for_exit 120
    no_report 1
    expect_last_line "$RUN/run/stdout.txt" "SE.error: No audio in ../sfx/music.mp3"
    ;;
  *)
    fail "unknown case $2"
    ;;
  esac
  echo "PASS: $2"
  exit 0
fi

[ $# -gt 0 ] && CASES=("$@")
echo "Building the thread-sanitized program in $build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRENCHWICK_SANITIZE=thread >/dev/null &&
  cmake --build "$build" --target drenchwick closeWindow -j2; }; then
  echo "the thread-sanitized build failed"
  echo "0 passed, ${#CASES[@]} failed"
  exit 1
fi

passed=0
failed=0
for name in "${CASES[@]}"; do
  echo "=== tsan: $name"
  if bash "$0" --run-case "$name"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
