# The one X helper of the real-window checks: a private Xvfb, windows found by
# their title, focus, and waits that poll a condition with a time-out. Source
# it; it needs Xvfb and xdotool (and xset for x_key_repeat).
#
#   wait_until SECONDS COMMAND...     polls the command every 0.1 s
#   x_start                           a private server; exports DISPLAY
#   x_key_repeat on|off [DELAY RATE]  as on a player's desktop
#   x_window_named TITLE              prints the id of the window titled exactly TITLE
#   x_wait_for_window SECONDS TITLE   sets WINDOW, or returns 1
#   x_focus ID                        input goes to it (Xvfb has no window manager)
#   x_stop                            ends the server
#   start_xvfb [DELAY RATE]           x_start with key auto-repeat on; a failure
#                                     ends the script (for test scripts)
#   wait_for_exit SECONDS             waits for the program GAME_PID; sets EXIT_CODE
#
# GAME_WINDOW_TITLE is the title of the game's window (shell/GameWindow.cpp).

GAME_WINDOW_TITLE="Quillfest32 Drenchwick"

# wait_until SECONDS COMMAND...: polls the command every 0.1 s.
wait_until() {
  local limit=$(($1 * 10)) i=0
  shift
  while ! "$@" >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -ge $limit ] && return 1
    sleep 0.1
  done
  return 0
}

# -displayfd lets the server pick a free display and tell which.
x_start() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$fdfile" 2>/dev/null &
  XVFB_PID=$!
  if ! wait_until 30 test -s "$fdfile"; then
    rm -f "$fdfile"
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
}

x_stop() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
  return 0
}

x_key_repeat() {
  xset r "$1" || return 1
  [ $# -lt 3 ] || xset r rate "$2" "$3"
}

x_window_named() {
  local id
  id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1)
  [ -n "$id" ] && echo "$id"
}

x_wait_for_window() {
  wait_until "$1" x_window_named "$2" || return 1
  WINDOW=$(x_window_named "$2")
}

x_focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }

# start_xvfb [DELAY RATE]: a private server with key auto-repeat on, as on a
# player's desktop (DELAY and RATE as xset takes them). A test cannot go on
# without it, so a failure ends the script, whose EXIT trap cleans up.
start_xvfb() {
  x_start || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
  x_key_repeat on "$@" || { echo "FAIL: cannot turn key auto-repeat on" >&2; exit 1; }
}

# wait_for_exit SECONDS: waits for the program whose id is GAME_PID to end and
# sets EXIT_CODE to its exit code. When it still runs after SECONDS, it is
# stopped, EXIT_CODE is 999 (no exit code) and the return is 1. GAME_PID is
# emptied either way.
wait_for_exit() {
  local status=0
  if wait_until "$1" eval '! kill -0 "$GAME_PID"'; then
    wait "$GAME_PID"
    EXIT_CODE=$?
  else
    kill "$GAME_PID" 2>/dev/null
    EXIT_CODE=999
    status=1
  fi
  GAME_PID=
  return $status
}
