#!/usr/bin/env bash
# The installed launcher: the game installed with `cmake --install` into a
# prefix of its own and started from another folder, as a player starts it.
# Usage: launcher.sh CASE, with the environment of lib.sh and BUILD (the build folder).
. "$(dirname "$0")/lib.sh"

# install_game DIR: installs the build into the prefix DIR; GAME becomes its launcher.
install_game() {
  cmake --install "$BUILD" --prefix "$1" >"$RUN/install.txt" 2>&1 || {
    cat "$RUN/install.txt" >&2
    fail "cmake --install into $1"
  }
  GAME=$1/games/drenchwick
}

# Where the player stands, with no data beside it: the game must find the installed files.
make_player_folder() {
  make_run_folder
  rm -r "$RUN/gfx" "$RUN/sfx"
  STATE=$RUN/state/drenchwick
}

# plays_and_quits: the game comes up with its music and Escape ends it with 0.
plays_and_quits() {
  wait_for_window
  wait_for_music
  quit_with_escape
}

# expect_links_to DIR: the state folder's gfx and sfx link to DIR's.
expect_links_to() {
  for data in gfx sfx; do
    [ "$(readlink "$STATE/$data")" = "$1/$data" ] || fail "$STATE/$data links to '$(readlink "$STATE/$data")', not $1/$data"
  done
}

alert_window() { x_window_named Drenchwick; }

case "$1" in
play)
  start_xvfb
  make_player_folder
  install_game "$RUN/prefix"
  start_game XDG_STATE_HOME="$RUN/state"
  plays_and_quits
  [ -f "$STATE/game/Log.txt" ] || fail "no Log.txt in $STATE/game"
  [ ! -e "$RUN/run/Log.txt" ] || fail "Log.txt landed in the folder the player stands in"
  expect_links_to "$RUN/prefix/share/games/drenchwick"
  ;;
moved-installation)
  # An installation that moved away leaves links to nowhere; the next start mends them.
  start_xvfb
  make_player_folder
  install_game "$RUN/old"
  start_game XDG_STATE_HOME="$RUN/state"
  plays_and_quits
  rm -r "$RUN/old"
  install_game "$RUN/new"
  start_game XDG_STATE_HOME="$RUN/state"
  plays_and_quits
  expect_links_to "$RUN/new/share/games/drenchwick"
  [ "$(grep -c 'Graphic Engine is ready!' "$STATE/game/Log.txt")" -eq 2 ] || fail "Log.txt does not hold both runs"
  ;;
alert)
  start_xvfb
  make_player_folder
  install_game "$RUN/prefix"
  ALSOFT_DRIVERS=bogus start_game XDG_STATE_HOME="$RUN/state"
  wait_until 120 alert_window || fail "no window titled \"Drenchwick\" appeared"
  WINDOW=$(alert_window)
  [ "$WINDOW" != "$(game_window)" ] || fail "the alert is the game's own window"
  SHOT=$(screenshot alert) || fail "no screenshot of the alert"
  # Dark text on the light face of the alert.
  dark=$(convert "$SHOT" -colorspace Gray -threshold 30% -format '%[fx:int(w*h*(1-mean)+0.5)]' info:)
  [ "$dark" -gt 50 ] || fail "the alert looks blank ($dark dark pixels)"
  hold_key_until Return expect_exit 60
  [ "$EXIT_CODE" -eq 1 ] || fail "after the alert: exit code $EXIT_CODE, expected 1"
  expect_last_line "$RUN/run/stdout.txt" "SE.error: Cannot open device"
  grep -qF "ALSOFT_DRIVERS=null drenchwick" "$RUN/run/stderr.txt" || fail "no hint on standard error"
  grep -qF "$STATE/game/Log.txt" "$RUN/run/stderr.txt" || fail "the message does not name the log"
  ;;
no-display)
  # No window can be opened: the message goes to the terminal only, and nothing waits.
  make_player_folder
  install_game "$RUN/prefix"
  start_game XDG_STATE_HOME="$RUN/state" DISPLAY=
  expect_exit 60
  [ "$EXIT_CODE" -eq 1 ] || fail "without a display: exit code $EXIT_CODE, expected 1"
  grep -qF "Drenchwick stopped with exit code 1. The last lines of its error output:" "$RUN/run/stderr.txt" ||
    fail "no message on standard error"
  grep -qF "Can't open display" "$RUN/run/stderr.txt" || fail "the toolkit's own line is missing"
  ;;
folder-in-the-way)
  # A real folder where a link should be is the player's: reported, kept.
  make_player_folder
  install_game "$RUN/prefix"
  mkdir -p "$STATE/gfx"
  echo "the player's" >"$STATE/gfx/notes.txt"
  start_game XDG_STATE_HOME="$RUN/state" DISPLAY=
  expect_exit 30
  [ "$EXIT_CODE" -eq 1 ] || fail "exit code $EXIT_CODE, expected 1"
  grep -qF "$STATE/gfx should be a link" "$RUN/run/stderr.txt" || fail "the folder in the way is not named"
  [ -f "$STATE/gfx/notes.txt" ] || fail "the player's folder was touched"
  ;;
*)
  fail "unknown case $1"
  ;;
esac
pass "$1"
