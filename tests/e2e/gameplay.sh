#!/usr/bin/env bash
# The game played in a real window, as a player would: the title, the panels,
# walking and scrolling, mounting the hose, firing at zombies, losing, and the
# way back to the title. Every stage is checked at pixels that the layout
# fixes and its screenshot is kept. Usage: gameplay.sh CASE.
. "$(dirname "$0")/lib.sh"

# The screens' tests, the walk and the key presses, shared with the Windows
# program's tests.
. "$(dirname "$0")/screens.sh"

case "$1" in
playthrough)
  # The whole run, as on a player's desktop (key auto-repeat on), with the
  # music captured through OpenAL Soft's wave output.
  start_xvfb
  make_run_folder
  start_game_recorded
  wait_for_window
  wait_for_screen 60 1-title title_shown || fail "no title screen"
  press_until 30 space 2-play play_shown || fail "SPACE did not start play"
  first_score=$(score_region "$SHOT")
  walk_to_x 215 # past the first hydrant's trigger at x 200
  wait_for_screen 60 3-zombies zombies_shown || fail "no zombies after the first trigger"
  mount_first_hydrant
  cp "$SHOT" "$ARTEFACTS/4-mounted.png"
  key_hold Right 0.5 # the hose stretches out behind him
  focus_game
  xdotool keydown s
  side=Right
  for round in $(seq 1 40); do
    # Turn to the other side now and then: zombies come from everywhere.
    key_hold "$side" 0.05
    focus_game
    xdotool keydown s
    wait_for_screen 3 5-firing score_changed && break
    [ "$side" = Right ] && side=Left || side=Right
  done
  score_changed "$SHOT" || fail "firing killed no zombie: the score did not change"
  wait_for_screen 5 6-jets jets_shown || fail "no water jets drawn while S is held"
  xdotool keyup s
  wait_for_screen 240 7-game-over game_over_shown || fail "no \"GAME OVER!\" after the zombies won"
  press_until 30 space 8-title-again title_shown || fail "SPACE after the game over did not return to the title"
  quit_with_escape
  expect_music_captured
  ;;
play)
  start_xvfb
  make_run_folder
  start_game
  wait_for_window
  wait_for_screen 60 title title_shown || fail "no title screen"
  press_until 30 space play play_shown || fail "SPACE did not start play with the panels and status lines"
  mount_first_hydrant
  key_hold Right 0.5
  wait_for_screen 20 hose hose_stretched || fail "no hose drawn from the hydrant to the fireman"
  quit_with_escape
  ;;
scroll)
  start_xvfb
  make_run_folder
  start_game
  wait_for_window
  wait_for_screen 60 title title_shown || fail "no title screen"
  press_until 30 space play play_shown || fail "no play"
  tiles_at_start=$(tile_row "$SHOT")
  focus_game
  xdotool keydown Right
  wait_for_screen 60 scrolled tiles_moved || fail "the street's tiles did not move: no scrolling"
  wait_for_screen 60 zombies zombies_shown || fail "no zombies came after walking past the first hydrant trigger"
  xdotool keyup Right
  ;;
wander)
  # Half a minute of play besides the checks above, mostly for the thread
  # sanitizer's sake: firing both ways from the hydrant, walking on the hose,
  # unmounting, wandering, and, should the zombies have won by then, through
  # the title into a new game.
  start_xvfb
  make_run_folder
  start_game
  wait_for_window
  wait_for_screen 60 title title_shown || fail "no title screen"
  press_until 30 space play play_shown || fail "SPACE did not start play"
  walk_to_x 215
  mount_first_hydrant
  for hold in "s 2.0" "Right 0.3" "s 2.0" "Down 0.5" "s 1.5" "Right 2.0"; do
    key_hold $hold
  done
  press_until 30 a unmounted gauge_gone || fail "pressing A did not unmount the hose"
  for hold in "Right 2.0" "Down 1.0" "Left 1.5" "Up 1.5" "Right 3.0"; do
    key_hold $hold
  done
  if game_over_shown "$(screenshot game-over)"; then
    press_until 30 space title-again title_shown || fail "SPACE after the game over did not return to the title"
    press_until 30 space play-again play_shown || fail "SPACE did not start a second game"
  fi
  for hold in "Left 2.0" "s 1.0" "Up 2.0" "Right 2.0"; do
    key_hold $hold
  done
  screenshot after-play >/dev/null
  quit_with_escape
  ;;
*)
  fail "unknown case $1"
  ;;
esac
pass "$1"
