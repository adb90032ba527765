#!/usr/bin/env bash
# The game played in a real window. Whole runs are recorded runs played by
# the window replay (recordedRuns.sh): the same game on any machine at any
# speed, its pictures compared exactly with drenchwick-frame's. The shipped
# program is driven from outside only for what holds however many frames pass
# between two steps of this script: the title, SPACE, an arrow, Escape.
# Usage: gameplay.sh CASE.
. "$(dirname "$0")/lib.sh"

# The screens' tests, the walk and the key presses, shared with the Windows
# program's tests.
. "$(dirname "$0")/screens.sh"
. "$(dirname "$0")/recordedRuns.sh"

case "$1" in
playthrough)
  # A player's whole game, recorded by the street bot: the title, SPACE, the
  # first group after the trigger at x 200, the hose mounted, jets and kills
  # that raise the score, the zombies winning, GAME OVER and SPACE back to the
  # title; the music captured through OpenAL Soft's wave output.
  start_xvfb
  make_run_folder
  RECORD_SOUND=1 play_recording playthrough 10 20 200 646 1600 1660
  summary_shows "the title" 'game == 1 && title == 1'
  summary_shows "play after SPACE" 'game == 1 && title == 0'
  summary_shows "the first group after the trigger" 'distance > 0 && zombies >= 15'
  summary_shows "the hose mounted" 'mounted >= 0'
  summary_shows "water jets" 'jets > 0'
  summary_shows "kills that raise the score" 'score >= 10'
  summary_shows "the zombies winning" 'game == 1 && gameOver == 1 && hp <= 0'
  summary_shows "the title after SPACE on GAME OVER" 'game == 2 && title == 1'
  title_shown "$(picture 20)" || fail "frame 20 shows no title screen"
  play_shown "$(picture 200)" || fail "frame 200 shows no play with the panels and status lines"
  zombies_shown "$(picture 200)" || fail "frame 200 shows no zombies after the first trigger"
  gauge_shown "$(picture 646)" || fail "frame 646 shows no water gauge of the mounted hose"
  hose_stretched "$(picture 646)" || fail "frame 646 shows no hose from the hydrant to the fireman"
  jets_shown "$(picture 646)" || fail "frame 646 shows no water jets"
  game_over_shown "$(picture 1600)" || fail "frame 1600 shows no \"GAME OVER!\""
  title_shown "$(picture 1660)" || fail "frame 1660 shows no title screen after the game over"
  expect_music_captured
  ;;
play)
  # The shipped program from outside: the title, SPACE starts play, LEFT
  # walks the fireman, Escape ends the program.
  start_xvfb
  make_run_folder
  start_game
  wait_for_window
  wait_for_screen 60 title title_shown || fail "no title screen"
  press_until 30 space play play_shown || fail "SPACE did not start play with the panels and status lines"
  start_x=$(fireman_x "$SHOT")
  [ -n "$start_x" ] || fail "no fireman on the screen"
  hold_key_until Left wait_for_screen 30 walked walked_left || fail "holding LEFT did not move the fireman from x $start_x"
  quit_with_escape
  ;;
scroll)
  # RIGHT held from the start: the camera follows him past the first trigger.
  start_xvfb
  make_run_folder
  play_recording scroll 10 40 300
  summary_shows "the camera following the fireman" 'camera > 0'
  summary_shows "zombies after the first trigger" 'distance > 0 && zombies > 0'
  tiles_at_start=$(tile_row "$(picture 40)")
  tiles_moved "$(picture 300)" || fail "the street's tiles did not move: no scrolling"
  zombies_shown "$(picture 300)" || fail "frame 300 shows no zombies"
  ;;
wander)
  # The street bot past five triggers into a crowd, for the thread
  # sanitizer's sake too: up to 178 zombies, firing from hydrants, walking on
  # the hose, a bonus, the game lost and a new game from the title.
  start_xvfb
  make_run_folder
  play_recording crowdRun 10 1000 2200
  summary_shows "a crowd" 'zombies >= 150'
  summary_shows "the hose mounted" 'mounted >= 0'
  summary_shows "water jets" 'jets > 0'
  summary_shows "a bonus taken" 'taken > 0'
  summary_shows "a new game after a lost one" 'game == 2'
  ;;
unasked-draw)
  # A draw the toolkit starts by itself (an expose, here from the window
  # mapped again) would play a frame on a snapshot already played: the window
  # replay must name the frame and fail rather than play another game than the
  # recorded one. An expose plays such a frame only when it lands between a
  # draw and the next tick, which on a quiet machine happens within a few
  # tries and on a busy one (the draws behind the ticks) maybe never; so the
  # verdict holds at any speed: the run either fails naming the frame, or it
  # played the recording exactly, line for line as the headless replay.
  start_xvfb
  make_run_folder
  RECORDING="$SOURCE/tests/replays/longRun.input"
  start_game -- "$WINDOW_REPLAY" --every 100 "$RECORDING"
  wait_for_window
  wait_while_running 120 grep -q "^frame 100 " "$RUN/run/stdout.txt" || fail "the run did not reach frame 100"
  for try in $(seq 1 200); do
    game_ended_or false && break
    xdotool windowunmap --sync "$WINDOW" 2>/dev/null
    xdotool windowmap --sync "$WINDOW" 2>/dev/null
  done
  expect_exit 1200
  if [ "$EXIT_CODE" -eq 0 ]; then
    grep -E '^(frame|end) ' "$RUN/run/stdout.txt" >"$RUN/window.txt"
    "$REPLAY" --every 100 "$RECORDING" | diff - "$RUN/window.txt" >/dev/null ||
      fail "a run with exposes ended well but played another game than the recording"
    echo "no expose of $try landed between a draw and the next tick; the run played the recording exactly"
  else
    [ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE after $try exposes, expected 1 (or 0)"
    grep -qE "^drenchwick-window-replay: frame [0-9]+ drawn without a new snapshot$" "$RUN/run/stderr.txt" ||
      fail "no line naming the frame drawn without a new snapshot"
    echo "$(grep -F "drawn without" "$RUN/run/stderr.txt"), after $try exposes"
  fi
  ;;
*)
  fail "unknown case $1"
  ;;
esac
pass "$1"
