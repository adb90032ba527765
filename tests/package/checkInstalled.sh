#!/usr/bin/env bash
# Checks the Debian package on a bare Debian 12 machine, as root: it installs
# from Debian's packages, its programs find every library, the player's
# command starts the game from a home folder and keeps the log in the state
# folder, the desktop entry, the AppStream metadata and the package pass their
# checkers, and a fatal error shows the launcher's alert window.
#
# Usage: checkInstalled.sh PACKAGE.deb ARTEFACTS_DIR   (as root; ends with PASS or FAIL)
#
# The bare machine has the package, this script and the X helper beside it
# (fixtures/xserver.sh in the tree), not the project's tree.
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ -f "$here/xserver.sh" ]; then source "$here/xserver.sh"; else source "$here/../../fixtures/xserver.sh"; fi

if [ $# -ne 2 ] || [ ! -f "$1" ]; then
  echo "usage: $0 PACKAGE.deb ARTEFACTS_DIR" >&2
  exit 2
fi
[ "$(id -u)" -eq 0 ] || {
  echo "$0: run as root: it installs packages and adds a user" >&2
  exit 2
}
deb=$(realpath "$1")
mkdir -p "$2"
artefacts=$(realpath "$2")
player=drenchwick-player
player_home=/home/$player
work=$(mktemp -d /tmp/check-installed-XXXXXX)
chmod 755 "$work"
failed=()

section() { printf '\n== %s\n' "$*"; }
ok() { echo "ok: $*"; }
failure() {
  echo "FAILED: $*"
  failed+=("$*")
}
finish() {
  echo
  if [ ${#failed[@]} -eq 0 ]; then
    echo "checkInstalled: PASS"
    exit 0
  fi
  local list
  list=$(printf '%s; ' "${failed[@]}")
  echo "checkInstalled: FAIL (${#failed[@]}): ${list%; }"
  exit 1
}
# stop WHAT: a failure the later checks cannot do without.
stop() {
  failure "$*"
  finish
}

cleanup() {
  [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null
  x_stop
  rm -rf "$work"
  return 0
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive

section "a. apt-get installs $(basename "$deb") with what it depends on"
apt-get update -qq || stop "apt-get update"
# Without recommended packages: the Depends alone must be enough.
if apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.txt" 2>&1; then
  grep -E "^Setting up " "$work/apt.txt" | sed 's/^/  /'
  ok "installed"
else
  cat "$work/apt.txt"
  stop "apt-get install of the package"
fi
dpkg-query -W -f='  Depends: ${Depends}\n' drenchwick

section "b. the installed programs find every library"
programs=(/usr/games/drenchwick /usr/lib/games/drenchwick/drenchwick)
for program in "${programs[@]}"; do
  if [ ! -x "$program" ]; then
    failure "$program is not installed"
    continue
  fi
  if ! ldd "$program" >"$work/ldd.txt" 2>&1 || grep -q "not found" "$work/ldd.txt"; then
    cat "$work/ldd.txt"
    failure "ldd $program"
  else
    ok "$program: $(wc -l <"$work/ldd.txt") libraries, none missing"
  fi
done
for file in /usr/share/games/drenchwick/gfx/{font,system,gfx}.bmp /usr/share/games/drenchwick/sfx/music.mp3 \
  /usr/share/applications/org.example.drenchwick.desktop /usr/share/metainfo/org.example.drenchwick.metainfo.xml \
  /usr/share/man/man6/drenchwick.6.gz /usr/share/doc/drenchwick/copyright /usr/share/doc/drenchwick/changelog.gz \
  /usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/drenchwick.png; do
  [ -f "$file" ] || failure "$file is not installed"
done
[ ${#failed[@]} -eq 0 ] || finish
ok "data, desktop entry, metadata, manual page, documents and icons are in place"

section "c. installing what the checks need"
apt-get install -y -q --no-install-recommends xvfb xauth xdotool imagemagick desktop-file-utils \
  appstream lintian >"$work/apt-tools.txt" 2>&1 || {
  cat "$work/apt-tools.txt"
  stop "installing the checking tools"
}
ok "xvfb xdotool imagemagick desktop-file-utils appstream lintian"

# An X server for the player's programs and for xdotool; local clients of any
# user may connect.
x_start || stop "Xvfb did not start"
ok "Xvfb on $DISPLAY"

id "$player" >/dev/null 2>&1 || useradd -m "$player" || stop "useradd $player"
state=$player_home/.local/state/drenchwick

# as_player ENV=VALUE...: runs drenchwick as the player from the home folder
# with a login's environment, its output in $work/out.txt and $work/err.txt;
# sets GAME_PID.
as_player() {
  (cd "$player_home" && exec setpriv --reuid "$player" --regid "$player" --init-groups \
    env -i HOME="$player_home" USER="$player" LOGNAME="$player" DISPLAY="$DISPLAY" \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/games "$@" drenchwick >"$work/out.txt" 2>"$work/err.txt") &
  GAME_PID=$!
}

# press_to_end WINDOW KEY: holds the key until the program ends (or 60 s):
# the game reads its keys once a frame, and a press that comes and goes
# between two frames is not seen. EXIT_CODE is 999 when it did not end.
press_to_end() {
  x_focus "$1"
  xdotool keydown "$2"
  wait_for_exit 60
  xdotool keyup "$2" 2>/dev/null
}

show_output() {
  echo "--- standard output:"
  cat "$work/out.txt"
  echo "--- standard error:"
  cat "$work/err.txt"
}

section "d. the player starts drenchwick from the home folder; Escape ends it"
as_player ALSOFT_DRIVERS=null
if wait_until 60 x_window_named "$GAME_WINDOW_TITLE"; then
  game_window=$(x_window_named "$GAME_WINDOW_TITLE")
  ok "the game's window $game_window is shown"
  wait_until 60 grep -q "SE.message: Music ../sfx/music.mp3 is started to play" "$work/out.txt" ||
    failure "the game did not start its music"
  import -window "$game_window" "$artefacts/game.png" 2>/dev/null && ok "screenshot: $artefacts/game.png"
  press_to_end "$game_window" Escape
  if [ "$EXIT_CODE" -eq 0 ]; then
    ok "Escape ended it with exit code 0"
  else
    show_output
    failure "Escape: exit code $EXIT_CODE, expected 0"
  fi
else
  show_output
  failure "the game's window did not appear"
  kill "$GAME_PID" 2>/dev/null
fi
grep -qx goodbye "$work/out.txt" && ok "the game's output came through the launcher" ||
  failure "the game's last line 'goodbye' did not come through"

logs=$(find / /tmp -xdev -name Log.txt 2>/dev/null | sort -u)
echo "  Log.txt files: ${logs:-none}"
if [ "$logs" = "$state/game/Log.txt" ]; then
  ok "Log.txt is in the state folder only"
else
  failure "Log.txt should be $state/game/Log.txt and nowhere else"
fi
for data in gfx sfx; do
  link=$(readlink "$state/$data")
  [ "$link" = "/usr/share/games/drenchwick/$data" ] && ok "$state/$data -> $link" ||
    failure "$state/$data links to '$link'"
done

section "e. the desktop entry and the AppStream metadata validate"
if desktop-file-validate /usr/share/applications/org.example.drenchwick.desktop; then
  ok "desktop-file-validate"
else
  failure "desktop-file-validate"
fi
if appstreamcli validate --no-net --pedantic /usr/share/metainfo/org.example.drenchwick.metainfo.xml; then
  ok "appstreamcli validate"
else
  failure "appstreamcli validate"
fi

section "f. lintian finds no errors"
lintian --display-info --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
lintian_code=$?
sed 's/^/  /' "$work/lintian.txt"
errors=$(grep -c '^E:' "$work/lintian.txt")
echo "  $errors errors, $(grep -c '^W:' "$work/lintian.txt") warnings, $(grep -c '^I:' "$work/lintian.txt") infos"
if [ "$errors" -eq 0 ] && [ "$lintian_code" -eq 0 ]; then
  ok "lintian"
else
  failure "lintian (exit code $lintian_code, $errors errors)"
fi

section "g. with no usable audio output, the alert window tells what to do"
as_player ALSOFT_DRIVERS=bogus
if wait_until 60 x_window_named Drenchwick; then
  alert=$(x_window_named Drenchwick)
  ok "the alert window $alert titled \"Drenchwick\" is shown"
  if import -window "$alert" "$artefacts/alert.png" 2>/dev/null; then
    # Its text is dark on the light face; a blank window has no dark pixels.
    dark=$(convert "$artefacts/alert.png" -colorspace Gray -threshold 30% \
      -format '%[fx:int(w*h*(1-mean)+0.5)]' info:)
    echo "  $artefacts/alert.png: $(identify -format '%w x %h' "$artefacts/alert.png"), $dark dark pixels"
    [ "${dark:-0}" -gt 50 ] && ok "the alert shows text" || failure "the alert's screenshot is blank"
  else
    failure "no screenshot of the alert"
  fi
  press_to_end "$alert" Return
  if [ "$EXIT_CODE" -eq 1 ]; then
    ok "closing the alert ended the launcher with exit code 1"
  else
    failure "after the alert: exit code $EXIT_CODE, expected 1"
  fi
else
  failure "no window titled \"Drenchwick\" appeared"
  kill "$GAME_PID" 2>/dev/null
fi
cat "$work/out.txt" "$work/err.txt" >"$work/terminal.txt"
show_output
grep -qF "SE.error: Cannot open device" "$work/terminal.txt" && ok "the terminal shows the error line" ||
  failure "the terminal does not show 'SE.error: Cannot open device'"
grep -qF "ALSOFT_DRIVERS=null drenchwick" "$work/terminal.txt" && ok "the terminal shows the hint" ||
  failure "the terminal does not show the hint 'ALSOFT_DRIVERS=null drenchwick'"

finish
