#!/usr/bin/env bash
# The Windows downloads under Wine in a real window, as a player meets them:
# the zip unpacked and its Drenchwick.exe started, the game played and ended;
# a damaged folder and a refused sound output told in the launcher's message
# window; the installer run silently, the game started from the installed
# folder, and the uninstaller. OpenAL Soft's null output stands in for a sound
# card. Usage: downloads.sh CASE, with SOURCE (the project root), BUILD (the
# windows preset's folder, with its downloads made by tools/make-windows.sh)
# and ARTEFACTS (a folder for the screenshots).
. "$(dirname "$0")/../e2e/lib.sh"
. "$(dirname "$0")/../e2e/screens.sh"

# The zip's cases share a prefix of their own, apart from the unit tests'
# (build-windows/wine, used without a display, maybe at the same time). Wine's
# server and desktop of a prefix outlive the case's X server unless killed:
# the next case's programs would then wait on a display that is gone.
export WINEPREFIX=${WINEPREFIX:-$BUILD/wine-downloads}
cleanup_wine() {
  wineserver -k 2>/dev/null
  cleanup
}
trap cleanup_wine EXIT

# unpack_zip: the zip unpacked into a fresh folder: $RUN/Drenchwick.
unpack_zip() {
  make_run_folder
  rm -r "$RUN/gfx" "$RUN/sfx"
  (cd "$RUN" && unzip -q "$BUILD/drenchwick-windows.zip") || fail "cannot unpack the zip"
  FOLDER=$RUN/Drenchwick
}

# start_launcher [ENV=VALUE...]: Drenchwick.exe of FOLDER, started from the
# run folder (not its own) with its output in $RUN/run; lib.sh's checks read
# stdout.txt and stderr.txt there. GAME_PID is the launcher's, with its exit code.
start_launcher() {
  # Windows ends its console lines with CR LF; the checks read lines.
  (set -o pipefail && cd "$RUN/run" &&
    env "$@" "$SOURCE/tools/wine.sh" "$FOLDER/Drenchwick.exe" 2>stderr.txt | tr -d '\r' >stdout.txt) &
  GAME_PID=$!
}

# Wine draws the window's frame and title inside its X window: the game's
# 640 x 480 picture is the part of the screenshot below and right of it,
# found once as the frame's size.
screenshot() {
  local whole
  mkdir -p "$ARTEFACTS"
  whole=$(mktemp --suffix=.png)
  timeout 30 import -window "$WINDOW" "$whole" </dev/null 2>/dev/null || { rm -f "$whole"; return 1; }
  if [ -z "${CLIENT:-}" ]; then
    # The frame is what the picture is smaller than the window by: even at
    # the sides and the bottom, the rest at the top.
    read -r width height < <(identify -format '%w %h' "$whole")
    CLIENT="+$(((width - 640) / 2))+$((height - 480 - (width - 640) / 2))"
  fi
  convert "$whole" -crop "640x480$CLIENT" +repage "$ARTEFACTS/$1.png"
  rm -f "$whole"
  echo "$ARTEFACTS/$1.png"
}

# like_title SHOT: the picture is docs/title.png within 2 per channel on every
# pixel below the frame-rate read-out (its first 20 rows: the digits reach row 17).
like_title() {
  local peak
  convert "$1" -crop 640x460+0+20 +repage "$RUN/shot.png" &&
    convert "$SOURCE/docs/title.png" -crop 640x460+0+20 +repage "$RUN/title.png" || return 1
  # "PEAK (FRACTION)"; anything else (an error) is no match.
  peak=$(compare -metric PAE "$RUN/shot.png" "$RUN/title.png" null: 2>&1 |
    sed -n 's/^[0-9.e+-]* (\([0-9.e+-]*\))$/\1/p')
  [ -n "$peak" ] && awk -v p="$peak" 'BEGIN { exit !(p * 255 <= 2) }'
}

# Wine keeps hidden windows of the same title: the one shown.
message_window() {
  local id
  id=$(xdotool search --onlyvisible --name '^Drenchwick$' 2>/dev/null | head -n1)
  [ -n "$id" ] && echo "$id"
}

# expect_message NAME LINE: the launcher's message window shows (its
# screenshot kept as NAME), names LINE, what to do and where Log.txt is on
# standard error too; Return closes it and the launcher ends with 1.
expect_message() {
  wait_until 120 message_window || fail "no window titled \"Drenchwick\" appeared"
  WINDOW=$(message_window)
  [ "$WINDOW" != "$(game_window)" ] || fail "the message is the game's own window"
  mkdir -p "$ARTEFACTS"
  timeout 30 import -window "$WINDOW" "$ARTEFACTS/$1.png" </dev/null 2>/dev/null ||
    fail "no screenshot of the message window"
  dark=$(convert "$ARTEFACTS/$1.png" -colorspace Gray -threshold 30% -format '%[fx:int(w*h*(1-mean)+0.5)]' info:)
  [ "$dark" -gt 50 ] || fail "the message window looks blank ($dark dark pixels)"
  grep -qF "$2" "$RUN/run/stderr.txt" || fail "the message does not name \"$2\""
  grep -qF 'game\Log.txt' "$RUN/run/stderr.txt" || fail "the message does not name Log.txt"
  x_focus "$WINDOW"
  xdotool key Return
  expect_exit 60
  [ "$EXIT_CODE" -eq 1 ] || fail "after the message: exit code $EXIT_CODE, expected 1"
  echo "message window: $ARTEFACTS/$1.png"
}

# start_walking_left: SPACE starts play, with Left held by the caller; the
# fireman walks left from x 160, where a game starts. Ten pixels left of it
# (screens.sh's walked_left, left of start_x) is a walk, not the mirrored
# picture of him turned left.
start_walking_left() {
  start_x=150
  press_until 30 space play play_shown || fail "SPACE did not start play"
  echo "play began with the fireman at x $(fireman_x "$SHOT") (a game starts at x 160)"
  wait_for_screen 30 walked walked_left ||
    fail "holding Left did not move the fireman left of x $start_x (seen at x $(fireman_x "$SHOT"))"
  echo "holding Left: the fireman at x $(fireman_x "$SHOT")"
}

case "$1" in
play)
  start_xvfb
  unpack_zip
  start_launcher ALSOFT_DRIVERS=null
  wait_for_window
  wait_for_screen 120 title like_title || fail "the title screen is not docs/title.png"
  # Only what holds however many frames pass between two steps of this
  # script: on a busy machine a step takes seconds of play, and from the first
  # frame a zombie comes every 32 frames, the first reaching the fireman after
  # about nine seconds. Left is held from before the first frame of play, so he
  # has walked from x 160, where a game starts, by the first picture that can
  # show him (a game lost since leaves him lying where he got to), and he
  # stays left of the trigger at x 200 that brings a group. The zombies keep
  # coming, so a picture shows them sooner or later. Mounting the hose and
  # firing water are the game's rules, which the recorded runs prove frame by
  # frame under Wine (ctest --preset windows replays them); played from here
  # they would race the zombies.
  hold_key_until Left start_walking_left
  wait_for_screen 60 zombies zombies_shown || fail "no zombies drawn"
  quit_with_escape 300
  [ -s "$FOLDER/game/Log.txt" ] || fail "no Log.txt in the game folder"
  grep -q 'Graphic Engine is ready!' "$FOLDER/game/Log.txt" || fail "Log.txt lacks the game's lines"
  [ ! -e "$RUN/run/Log.txt" ] || fail "Log.txt landed in the folder the launcher was started from"
  ;;
missing-bitmap)
  start_xvfb
  unpack_zip
  rm "$FOLDER/gfx/gfx.bmp"
  start_launcher ALSOFT_DRIVERS=null
  expect_message missing-bitmap "GE.error: Cannot open texture file"
  grep -qF "run the installer again" "$RUN/run/stderr.txt" || fail "no advice to unpack it again"
  ;;
no-sound)
  # OpenAL Soft's Windows outputs through Wine, which has no sound card here.
  start_xvfb
  unpack_zip
  start_launcher ALSOFT_DRIVERS=wasapi
  expect_message no-sound "SE.error: Cannot open device"
  grep -qF "Drenchwick.exe --silent" "$RUN/run/stderr.txt" || fail "no word of the silent start"
  ;;
installer)
  # A Wine prefix of the case's own: a fresh player's account.
  start_xvfb
  make_run_folder
  export WINEPREFIX=$RUN/wine
  "$SOURCE/tools/wine.sh" "$BUILD/drenchwick-setup.exe" /S || fail "the silent install failed"
  wineserver -w
  user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -n1)
  FOLDER=$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Drenchwick
  menu="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Drenchwick"
  key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Drenchwick'
  for file in Drenchwick.exe Uninstall.exe game/drenchwick.exe game/OpenAL32.dll \
    game/libmpg123-0.dll gfx/gfx.bmp sfx/music.mp3 README.txt licences/Drenchwick.txt; do
    [ -f "$FOLDER/$file" ] || fail "the installer did not put $file into $FOLDER"
  done
  for entry in "Drenchwick.lnk" "Drenchwick (no sound).lnk"; do
    [ -f "$menu/$entry" ] || fail "no Start menu entry $entry"
  done
  "$SOURCE/tools/wine.sh" reg query "$key" /v UninstallString | tr -d '\r' |
    grep -qF 'Drenchwick\Uninstall.exe' || fail "no uninstall entry in HKCU"

  start_launcher ALSOFT_DRIVERS=null
  wait_for_window
  wait_for_screen 120 installed-title like_title || fail "no title screen from the installed game"
  quit_with_escape 300
  [ -s "$FOLDER/game/Log.txt" ] || fail "the installed game wrote no Log.txt beside itself"

  "$SOURCE/tools/wine.sh" "$FOLDER/Uninstall.exe" /S || fail "the uninstaller failed"
  # It copies itself away and returns at once; the copy removes the files.
  wineserver -w
  wait_until 60 test ! -e "$FOLDER" || fail "the uninstaller left $(cd "$FOLDER" && find . | tr '\n' ' ')"
  [ ! -e "$menu" ] || fail "the uninstaller left the Start menu folder"
  ! "$SOURCE/tools/wine.sh" reg query "$key" >/dev/null 2>&1 || fail "the uninstaller left the HKCU entry"
  ;;
*)
  fail "unknown case $1"
  ;;
esac
pass "$1"
