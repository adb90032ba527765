#!/usr/bin/env bash
# What the player hears: the real program with OpenAL Soft's wave backend,
# which writes everything it plays to a WAV file in real time.
# Usage: audio.sh CASE, with the environment of lib.sh.
. "$(dirname "$0")/lib.sh"

case "$1" in
music-from-start)
  # The music starts at the first tick after start-up, at volume 0.8 (gain 0.6).
  start_xvfb
  make_run_folder
  start_game_recorded
  wait_for_window
  wait_for_line 60 "$RUN/run/stdout.txt" "$MUSIC_STARTED" || fail "the music did not start"
  wait_until 120 recorded_at_least 5 || fail "the capture did not grow to 5 s"
  key_press Escape
  wait_for_exit 30
  expect_no_crash
  [ "$EXIT_CODE" -eq 0 ] || fail "Escape: exit code $EXIT_CODE"

  expect_music_captured
  ;;
music-loops)
  # A 1.5 s tune in place of the music: each end is noticed and starts it again.
  start_xvfb
  make_run_folder
  make_tone_mp3 1.5 "$RUN/sfx/music.mp3"
  start_game
  wait_for_window
  wait_until 60 at_least 3 "$RUN/run/stdout.txt" "$MUSIC_STARTED" || fail "the music did not start three times"
  at_least 2 "$RUN/run/stderr.txt" "End of file?" || fail "no 'End of file?' before each restart"
  ! grep -q "\.error: " "$RUN/run/stdout.txt" || fail "an error was logged"
  key_press Escape
  wait_for_exit 30
  expect_no_crash
  [ "$EXIT_CODE" -eq 0 ] || fail "Escape: exit code $EXIT_CODE"
  expect_last_line "$RUN/run/stdout.txt" goodbye
  ;;
*)
  fail "unknown case $1"
  ;;
esac
echo "PASS: $1"
