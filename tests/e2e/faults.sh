#!/usr/bin/env bash
# Faults from outside the program: damaged data files, a log that cannot be
# written, no audio device, the window closed at awkward moments, and music
# with a damaged stretch in the middle.
# Usage: faults.sh CASE, with the environment of lib.sh. CASE is one of the
# names below, or FILE-DAMAGE for a row of the data table (font.bmp-half).
. "$(dirname "$0")/lib.sh"

# What the game does when a data file is missing, cut to half its size, cut to
# 10 bytes, or replaced by noise of the same size: the line it ends with (on the
# console and in Log.txt, exit code 1), or "plays" when what is left still
# holds enough to run on.
DATA_FAULTS='
gfx/font.bmp    missing  GE.error: Cannot open texture file
gfx/font.bmp    half     GE.error: Do not know this format
gfx/font.bmp    ten      GE.error: Do not know this format
gfx/font.bmp    garbage  GE.error: Do not know this format
gfx/system.bmp  missing  GE.error: Cannot open texture file
gfx/system.bmp  half     GE.error: Do not know this format
gfx/system.bmp  ten      GE.error: Do not know this format
gfx/system.bmp  garbage  GE.error: Do not know this format
gfx/gfx.bmp     missing  GE.error: Cannot open texture file
gfx/gfx.bmp     half     GE.error: Do not know this format
gfx/gfx.bmp     ten      GE.error: Do not know this format
gfx/gfx.bmp     garbage  GE.error: Do not know this format
sfx/music.mp3   missing  SE.error: Cannot open ../sfx/music.mp3
sfx/music.mp3   half     plays
sfx/music.mp3   ten      SE.error: No audio in ../sfx/music.mp3
sfx/music.mp3   garbage  SE.error: No audio in ../sfx/music.mp3
'

# damage FILE HOW: missing, half, ten or garbage.
damage() {
  local size
  size=$(stat -c %s "$1")
  case "$2" in
  missing) rm "$1" ;;
  half) truncate -s $((size / 2)) "$1" ;;
  ten) truncate -s 10 "$1" ;;
  garbage) random_bytes "$size" 7 >"$1" ;;
  *) fail "unknown damage $2" ;;
  esac
}

# ends_with_error LINE: the game stops by itself with exit code 1, and LINE is
# the last it wrote on the console and in Log.txt.
ends_with_error() {
  expect_exit 60
  expect_no_crash
  [ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE, expected 1"
  expect_last_line "$RUN/run/stdout.txt" "$1"
  expect_last_line "$RUN/run/Log.txt" "$1"
}

# plays_music: the game is up with its music started and has logged no error.
plays_music() {
  wait_for_window
  wait_for_music
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game is no longer running"
  ! grep -q "\.error: " "$RUN/run/stdout.txt" || fail "an error was logged"
}

# every_engine_made_is_destroyed: closeWindow tore down what start-up built.
every_engine_made_is_destroyed() {
  local out=$RUN/run/stdout.txt
  if grep -qx "GE.message: Graphic Engine is ready!" "$out"; then
    grep -qx "GE.message: Graphic Engine is destroyed." "$out" || fail "the graphic engine was not destroyed"
  fi
  if grep -qx "SE.message: Sound Engine is created!" "$out"; then
    grep -qx "SE.message: Sound Engine is destroyed!" "$out" || fail "the sound engine was not destroyed"
  fi
}

# closes_cleanly: after the close request the game exits with 0, "goodbye" last.
closes_cleanly() {
  expect_exit 60
  expect_goodbye
  every_engine_made_is_destroyed
}

data_fault() {
  local name=${1%-*} how=${1##*-} file outcome
  read -r file outcome < <(echo "$DATA_FAULTS" | awk -v name="$name" -v how="$how" '
    { n = split($1, path, "/") }
    path[n] == name && $2 == how { file = $1; $1 = ""; $2 = ""; sub(/^ +/, ""); print file, $0 }')
  [ -n "${file:-}" ] || fail "no row for $1 in the table"
  start_xvfb
  make_run_folder
  damage "$RUN/$file" "$how"
  start_game
  if [ "$outcome" = plays ]; then
    plays_music
    quit_with_escape
  else
    ends_with_error "$outcome"
  fi
}

# The lines of a whole run from start-up to Escape, after the banner.
RUN_LINES='GE.message: Loading Graphic Engine...
GE.message: Graphic Engine is ready!
GE.message: Texture ../gfx/font.bmp is loaded.
GE.message: Texture ../gfx/system.bmp is loaded.
GE.message: Texture ../gfx/gfx.bmp is loaded.
SE.message: Start creating Sound Engine
SE.message: Sound Engine is created!
SE.message: Music ../sfx/music.mp3 is started to play
GE.message: Graphic Engine is destroyed.
SE.message: Killing Sound Engine...
SE.message: Sound Engine is destroyed!
goodbye'

# One attempt at closing the window the moment it exists; sets CLOSED_IN_START_UP.
close_as_soon_as_shown() {
  rm -f "$RUN/run/stdout.txt" "$RUN/run/stderr.txt" "$RUN/run/Log.txt"
  start_game
  local id="" deadline=$((SECONDS + 60))
  until id=$(game_window); do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window appeared"
    [ $SECONDS -lt $deadline ] || fail "the game window did not appear"
  done
  "$CLOSE_WINDOW" "$id"
  closes_cleanly
  CLOSED_IN_START_UP=1
  grep -qxF "$MUSIC_STARTED" "$RUN/run/stdout.txt" && CLOSED_IN_START_UP=0
  return 0
}

case "$1" in
*.bmp-* | *.mp3-*)
  data_fault "$1"
  ;;
log-not-writable)
  # Log.txt as a folder cannot be opened for appending, whoever runs the test.
  start_xvfb
  make_run_folder
  mkdir "$RUN/run/Log.txt"
  start_game
  plays_music
  quit_with_escape
  diff <(echo "$RUN_LINES") <(tail -n +4 "$RUN/run/stdout.txt") >&2 || fail "the console did not get every line"
  [ -z "$(ls -A "$RUN/run/Log.txt")" ] || fail "something was written into the Log.txt folder"
  ;;
no-audio-device)
  start_xvfb
  make_run_folder
  ALSOFT_DRIVERS=bogus start_game
  ends_with_error "SE.error: Cannot open device"
  ;;
close-in-start-up)
  # The close is sent as soon as the window exists; start-up is short, so a
  # run whose music had already started is tried again.
  start_xvfb
  make_run_folder
  for attempt in 1 2 3 4 5; do
    close_as_soon_as_shown
    [ "$CLOSED_IN_START_UP" -eq 1 ] && break
    echo "attempt $attempt: the close came after start-up, trying again" >&2
  done
  [ "$CLOSED_IN_START_UP" -eq 1 ] || fail "the close never arrived during start-up"
  ;;
close-in-play)
  start_xvfb
  make_run_folder
  start_game
  plays_music
  hold_key_until space wait_for_screen 60 in-play in_play || fail "SPACE did not start the game"
  "$CLOSE_WINDOW" "$WINDOW"
  closes_cleanly
  grep -qx "GE.message: Graphic Engine is destroyed." "$RUN/run/stdout.txt" || fail "no graphic engine destroyed"
  grep -qx "SE.message: Sound Engine is destroyed!" "$RUN/run/stdout.txt" || fail "no sound engine destroyed"
  ;;
damaged-music)
  # A 4 s tune whose middle quarter is noise: the decoder skips the noise and
  # the stream reaches its end, where the music starts again.
  start_xvfb
  make_run_folder
  make_tone_mp3 4 "$RUN/sfx/music.mp3"
  size=$(stat -c %s "$RUN/sfx/music.mp3")
  random_bytes $((size / 4)) 11 | dd of="$RUN/sfx/music.mp3" bs=1 seek=$((size * 3 / 8)) conv=notrunc 2>/dev/null
  start_game
  plays_music
  wait_for_music 2
  grep -qx "End of file?" "$RUN/run/stderr.txt" || fail "no 'End of file?' at the end of the music"
  ! grep -q "\.error: " "$RUN/run/stdout.txt" || fail "an error was logged"
  quit_with_escape
  ;;
music-spoilt-in-play)
  # The music file is swapped for noise while a 1 s tune plays: the restart at
  # its end fails on the frame thread, and the program still ends cleanly.
  start_xvfb
  make_run_folder
  make_tone_mp3 1 "$RUN/sfx/music.mp3"
  start_game
  plays_music
  random_bytes 4096 5 >"$RUN/sfx/noise.mp3"
  mv "$RUN/sfx/noise.mp3" "$RUN/sfx/music.mp3" # the open file keeps its bytes
  ends_with_error "SE.error: No audio in ../sfx/music.mp3"
  ;;
*)
  fail "unknown case $1"
  ;;
esac
pass "$1"
