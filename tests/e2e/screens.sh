# What the game's screens show, read from screenshots (or the window
# replay's pictures) of its 640 x 480 picture at pixels that the layout fixes,
# and what drives the shipped program from outside: holding a key until the
# screen shows its effect. Sourced after lib.sh by gameplay.sh and by
# the Windows program's tests (tests/windows/downloads.sh).

# Colours of the pictures, exactly as the window shows them.
navy="rgb(44,52,88)"            # the fireman's trousers
hose="rgb(104,76,44)"           # the hose's outer band
zombie_skin="rgb(108,178,82)"
water_light="rgb(132,204,255)"
water_dark="rgb(52,124,234)"
gauge_fill="rgb(127,127,255)"   # the white bar tinted light blue
# Text is blended at alpha 0.94 over what lies below it: a range, not a colour.
green_text="g > 150 && r < 100 && b < 100"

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
gauge_shown() { has_exact "$1" 170 130 60 30 "$gauge_fill" 20; }    # its water gauge once mounted
hose_stretched() { has_exact "$1" 200 170 100 60 "$hose" 20; }
zombies_shown() { has_exact "$1" 0 60 640 390 "$zombie_skin" 10; }
jets_shown() { has_exact "$1" 0 60 640 390 "$water_light" 4 || has_exact "$1" 0 60 640 390 "$water_dark" 4; }
game_over_shown() {
  has "$1" 250 46 140 12 "$green_text" 40 &&  # "GAME OVER!" over the top panel
    has "$1" 150 456 340 20 "$green_text" 100 # "press SPACE to restart!"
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

# walked_left SHOT: the fireman stands left of $start_x.
walked_left() {
  local x
  x=$(fireman_x "$1")
  [ -n "$x" ] && [ "$x" -lt "$start_x" ]
}
