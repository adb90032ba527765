#!/usr/bin/env bash
# What the player hears: the real program with OpenAL Soft's wave backend,
# which writes everything it plays to a WAV file in real time.
# Usage: audio.sh CASE, with the environment of lib.sh.
. "$(dirname "$0")/lib.sh"

case "$1" in
music-from-start)
  # The music from its start, sample for sample, at volume 0.8 (gain 0.6);
  # where a busy machine fed the stream late the capture has gaps of silence.
  start_xvfb
  make_run_folder
  start_game_recorded
  wait_for_window
  wait_for_music
  wait_until 120 recorded_at_least 5 || fail "the capture did not grow to 5 s"
  quit_with_escape
  expect_music_captured
  ;;
music-loops)
  # A 1.5 s tune in place of the music: each end is noticed and starts it again.
  start_xvfb
  make_run_folder
  make_tone_mp3 1.5 "$RUN/sfx/music.mp3"
  start_game
  wait_for_window
  wait_for_music 3
  at_least 2 "$RUN/run/stderr.txt" "End of file?" || fail "no 'End of file?' before each restart"
  ! grep -q "\.error: " "$RUN/run/stdout.txt" || fail "an error was logged"
  quit_with_escape
  ;;
*)
  fail "unknown case $1"
  ;;
esac
pass "$1"
