#!/usr/bin/env bash
# The game played in a real window, as a player would: the title, the panels,
# walking and scrolling, mounting the hose, firing at zombies, losing, and the
# way back to the title. Every stage is checked at pixels that the layout
# fixes and its screenshot is kept. Usage: gameplay.sh CASE.
. "$(dirname "$0")/lib.sh"

# Colours of the pictures, exactly as the window shows them.
navy="rgb(44,52,88)"            # the fireman's trousers
hose="rgb(104,76,44)"           # the hose's outer band
zombie_skin="rgb(108,178,82)"
water_light="rgb(132,204,255)"
water_dark="rgb(52,124,234)"
gauge_fill="rgb(127,127,255)"   # the white bar tinted light blue
# Text is blended at alpha 0.94 over what lies below it: a range, not a colour.
green_text="g > 150 && r < 100 && b < 100"
white_text="r > 200 && g > 200 && b > 200"

# count SHOT X Y W H CONDITION: pixels of the window region that satisfy the
# awk condition (small regions only: it reads every pixel as text).
count() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- |
    pixels_awk "$6 { n++ } END { print n + 0 }"
}

# count_exact SHOT X Y W H COLOUR: pixels of the region that have the colour.
count_exact() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fill black +opaque "$6" -fill white -opaque "$6" \
    -format "%[fx:round(mean*w*h)]" info:
}

# fireman_x SHOT: the fireman's ground x on the logical screen, from the box
# around his trousers; nothing when he is not to be seen.
fireman_x() {
  local box
  box=$(convert "$1" -crop 640x390+0+60 +repage -fill black +opaque "$navy" -format '%@' info:)
  case "$box" in
  0x0* | "") return 0 ;;
  esac
  echo "$box" | awk -F'[x+]' '{ printf "%d\n", ($3 + $1 / 2) / 2 }'
}

# A screen test passes when its region holds at least MIN matching pixels.
has() { [ "$(count "$1" "$2" "$3" "$4" "$5" "$6")" -ge "$7" ]; }
lacks() { [ "$(count "$1" "$2" "$3" "$4" "$5" "$6")" -eq 0 ]; }
has_exact() { [ "$(count_exact "$1" "$2" "$3" "$4" "$5" "$6")" -ge "$7" ]; }

title_shown() {
  has "$1" 240 40 160 24 "$green_text" 60 &&   # "DRENCHWICK!"
    has "$1" 170 440 300 24 "$green_text" 100 && # "press SPACE to start!"
    lacks "$1" 0 30 40 20 "!($green_text) && r + g + b > 0" # no panel at the left edge
}
play_shown() {
  ! has "$1" 0 30 8 8 "r + g + b == 0" 1 &&   # the top panel
    ! has "$1" 0 464 8 8 "r + g + b == 0" 1 && # the bottom panel
    has "$1" 40 0 120 24 "$green_text" 30 &&   # "score 0"
    has "$1" 440 0 200 24 "$green_text" 30 &&  # "hose len 50"
    has_exact "$1" 0 60 640 390 "$navy" 10     # the fireman
}
prompt_shown() { has "$1" 150 140 100 24 "$white_text" 30; } # "hold A" over the first hydrant
gauge_shown() { has_exact "$1" 170 130 60 30 "$gauge_fill" 20; }    # its water gauge once mounted
hose_stretched() { has_exact "$1" 200 170 100 60 "$hose" 20; }
zombies_shown() { has_exact "$1" 0 60 640 390 "$zombie_skin" 10; }
jets_shown() { has_exact "$1" 0 60 640 390 "$water_light" 4 || has_exact "$1" 0 60 640 390 "$water_dark" 4; }
gauge_gone() { ! gauge_shown "$1"; }
game_over_shown() {
  has "$1" 250 46 140 12 "$green_text" 40 &&  # "GAME OVER!" over the top panel
    has "$1" 150 456 340 20 "$green_text" 100 # "press SPACE to restart!"
}

# walk_to_x X: walks left or right until the fireman stands within 4 pixels of
# X (closed loop: each step is measured on a screenshot, so a slow machine
# only takes more steps).
walk_to_x() {
  local target=$1 x step
  for step in $(seq 1 40); do
    SHOT=$(screenshot walking)
    x=$(fireman_x "$SHOT")
    [ -n "$x" ] || fail "no fireman on the screen"
    [ $((x - target)) -le 4 ] && [ $((target - x)) -le 4 ] && return 0
    if [ "$x" -gt "$target" ]; then
      key_hold Left "0.$(printf '%02d' $(((x - target) * 17 * 7 / 100 % 100)))"
    else
      key_hold Right "0.$(printf '%02d' $(((target - x) * 17 * 7 / 100 % 100)))"
    fi
    sleep 0.2
  done
  fail "could not walk to x $target (at $x)"
}

# mount_first_hydrant: from a fresh game, stand under the hydrant at (100, 100)
# (walking up, it blocks him 5 pixels below its foot, within reach) and hold A.
mount_first_hydrant() {
  walk_to_x 100
  key_hold Up 0.8
  wait_for_screen 30 prompt prompt_shown || fail "no \"hold A\" prompt at the first hydrant"
  hold_key_until a wait_for_screen 60 mounted gauge_shown || fail "holding A did not mount the hose"
}

# Where the street tiles of the first row stand: the x of the one light-grey
# fleck that every tile has in its fifth row (logical y 70).
tile_row() {
  convert "$1" -crop 640x1+0+140 +repage -depth 8 txt:- | pixels_awk 'r == 112 && g == 116 && b == 132 { printf "%d ", x }'
}
# The tiles moved when none stands where one stood at the start (a zombie in
# front of a tile only hides it).
tiles_moved() {
  local now
  now=$(tile_row "$1")
  [ -n "$now" ] && awk -v start="$tiles_at_start" -v now="$now" 'BEGIN {
    split(start, s, " "); for (i in s) at[s[i]] = 1
    n = split(now, p, " "); for (i = 1; i <= n; i++) if (p[i] in at) exit 1
  }'
}

score_region() { convert "$1" -crop 120x24+40+0 +repage -depth 8 txt:- | md5sum; }
score_changed() { [ "$(score_region "$1")" != "$first_score" ]; }

# press_until SECONDS KEY NAME TEST: holds KEY until the screen passes TEST.
# A key let go and pressed again between two frames looks held to the game, so
# a press that shows nothing within 5 s is let go for a while and tried again.
press_until() {
  local deadline=$((SECONDS + $1))
  while [ $SECONDS -lt "$deadline" ]; do
    hold_key_until "$2" wait_for_screen 5 "$3" "$4" && return 0
    game_ended_or false && return 1
    sleep 0.5
  done
  return 1
}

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
