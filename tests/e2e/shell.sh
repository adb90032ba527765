#!/usr/bin/env bash
# The real program in a real window: the read-out, the ways out, a missing picture.
# Usage: shell.sh CASE, with the environment of lib.sh.
. "$(dirname "$0")/lib.sh"

# Green pixels of the read-out come in 2 x 2 blocks on even coordinates: the
# logical screen is shown scaled by two.
readout_is_drawn_scaled_by_two() {
  local shot=$1 green
  green=$(count_colour "$shot" 200 0 240 24 green)
  [ "$green" -gt 40 ] || return 1
  convert "$shot" -crop 240x24+200+0 +repage -depth 8 txt:- | pixels_awk '
    is("green") { green[x "," y] = 1 }
    END {
      for (k in green) {
        split(k, p, ",")
        bx = p[1] - p[1] % 2; by = p[2] - p[2] % 2
        if (!((bx "," by) in green) || !((bx + 1 "," by) in green) || !((bx "," by + 1) in green) || !((bx + 1 "," by + 1) in green)) exit 1
      }
    }'
}

case "$1" in
readout)
  start_xvfb
  make_run_folder
  start_game
  wait_for_window
  wait_for_screen 60 readout readout_is_drawn_scaled_by_two || fail "no read-out drawn in 2x2 blocks at the top of the playfield"
  grep -q "^fps=" "$RUN/run/stdout.txt" && fail "the read-out must not go to the console"
  quit_with_escape
  grep -qx "GE.message: Graphic Engine is destroyed." "$RUN/run/stdout.txt" || fail "the graphic engine was not destroyed"
  ;;
close)
  start_xvfb
  make_run_folder
  start_game
  wait_for_window
  wait_for_line 120 "$RUN/run/stdout.txt" "Sound Engine is created!" || fail "no sound engine"
  "$CLOSE_WINDOW" "$WINDOW"
  expect_exit 60
  expect_goodbye
  grep -qx "SE.message: Sound Engine is destroyed!" "$RUN/run/stdout.txt" || fail "the sound engine was not destroyed"
  ;;
missing-bitmap)
  start_xvfb
  make_run_folder
  rm "$RUN/gfx/system.bmp"
  start_game
  expect_exit 120
  [ "$EXIT_CODE" -eq 1 ] || fail "missing bitmap: exit code $EXIT_CODE"
  grep -qx "GE.error: Cannot open texture file" "$RUN/run/stdout.txt" || fail "no error line on the console"
  grep -qx "GE.error: Cannot open texture file" "$RUN/run/Log.txt" || fail "no error line in Log.txt"
  ;;
*)
  fail "unknown case $1"
  ;;
esac
pass "$1"
