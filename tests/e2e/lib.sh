# Helpers for the end-to-end tests: a private Xvfb, a run folder laid out like
# the project (gfx/, sfx/ and the folder the game runs in), the game started in
# it, and screenshots read pixel by pixel. Every wait polls with a time-out.
#
# Expects: GAME (the drenchwick binary), SOURCE (the project root),
# CLOSE_WINDOW (the closeWindow helper), ARTEFACTS (a folder for screenshots).

set -u
E2E_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

fail() {
  echo "FAIL: $*" >&2
  [ -n "${RUN:-}" ] && [ -f "$RUN/run/stdout.txt" ] && { echo "--- game output:" >&2; cat "$RUN/run/stdout.txt" >&2; }
  exit 1
}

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

cleanup() {
  [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  [ -n "${RUN:-}" ] && [ -z "${KEEP_RUN:-}" ] && rm -rf "$RUN"
  return 0
}
trap cleanup EXIT

start_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$fdfile" 2>/dev/null &
  XVFB_PID=$!
  wait_until 30 test -s "$fdfile" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
  xset r on 2>/dev/null || true # key auto-repeat on, as on a player's desktop
}

# make_run_folder: copies the data files into a fresh folder; the game runs in run/.
make_run_folder() {
  RUN=$(mktemp -d /tmp/drenchwick-e2e-XXXXXX)
  mkdir -p "$RUN/run"
  cp -r "$SOURCE/gfx" "$SOURCE/sfx" "$RUN/"
}

# start_game [ENV=VALUE...]: starts the game in the run folder, silent audio by default.
start_game() {
  (cd "$RUN/run" && exec env ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" "$@" "$GAME" >stdout.txt 2>stderr.txt) &
  GAME_PID=$!
}

game_window() {
  local id
  id=$(xdotool search --name "Quillfest32 Drenchwick" 2>/dev/null | head -n1)
  [ -n "$id" ] && echo "$id"
}

wait_for_window() {
  wait_until 60 game_window || fail "the game window did not appear"
  WINDOW=$(game_window)
}

# wait_for_exit SECONDS: waits for the game to end; sets EXIT_CODE.
wait_for_exit() {
  local limit=$(($1 * 10)) i=0
  while kill -0 "$GAME_PID" 2>/dev/null; do
    i=$((i + 1))
    [ $i -ge $limit ] && fail "the game did not end within $1 s"
    sleep 0.1
  done
  wait "$GAME_PID"
  EXIT_CODE=$?
  GAME_PID=
}

# screenshot NAME: the window's picture as $ARTEFACTS/NAME.png; prints the path.
screenshot() {
  mkdir -p "$ARTEFACTS"
  import -window "$WINDOW" "$ARTEFACTS/$1.png" 2>/dev/null && echo "$ARTEFACTS/$1.png"
}

# pixel FILE X Y: prints "R G B" of a window pixel (0..255).
pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)] %[fx:int(255*p{'"$2"','"$3"'}.g)] %[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# count_colour FILE X Y W H COLOUR-TEST: counts pixels of the region whose
# "r g b" satisfies the awk condition (variables r, g, b).
count_colour() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 txt:- |
    pixels_awk 'is(test) { n++ } END { print n + 0 }' -v test="$6"
}

# pixels_awk RULES [AWK-OPTIONS]: runs awk rules over ImageMagick's txt: output
# with x, y, r, g, b and is(colour) from pixels.awk.
pixels_awk() {
  local rules=$1
  shift
  awk "$@" "$(cat "$E2E_DIR/pixels.awk")
$rules"
}

# key_press KEY, key_hold KEY SECONDS: keyboard input to the focused game window.
focus_game() { xdotool windowfocus --sync "$WINDOW" 2>/dev/null || xdotool windowfocus "$WINDOW"; }
key_press() {
  focus_game
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}

# wait_for_line SECONDS FILE TEXT: polls a log file for a line.
wait_for_line() { wait_until "$1" grep -qF -- "$3" "$2"; }

# wait_for_screen SECONDS NAME TEST...: takes screenshots until the test
# (a function given the screenshot's path) passes; leaves SHOT set.
wait_for_screen() {
  local limit=$(($1 * 4)) i=0 name=$2
  shift 2
  while :; do
    SHOT=$(screenshot "$name")
    [ -n "$SHOT" ] && "$@" "$SHOT" && return 0
    i=$((i + 1))
    [ $i -ge $limit ] && return 1
    sleep 0.25
  done
}

# random_bytes COUNT SEED: COUNT bytes of noise on standard output, the same
# bytes for the same seed, so a failing run can be repeated.
random_bytes() {
  perl -e 'srand($ARGV[1]); print pack("C*", map { int rand 256 } 1 .. $ARGV[0])' "$1" "$2"
}

# make_tone_mp3 SECONDS FILE: a stereo MP3 of a rising tone, made by sox and lame.
make_tone_mp3() {
  local wav="${2%.mp3}.wav"
  sox -q -n -r 44100 -c 2 -b 16 "$wav" synth "$1" sine 300-900 vol 0.5 || fail "sox cannot make $wav"
  lame --quiet -b 128 "$wav" "$2" || fail "lame cannot encode $2"
  rm -f "$wav"
}

# count_lines FILE TEXT: prints how many lines of the file hold the text.
count_lines() {
  local n
  n=$(grep -cF -- "$2" "$1" 2>/dev/null)
  echo "${n:-0}"
}

# at_least COUNT FILE TEXT: whether the text is on COUNT lines of the file or more.
at_least() { [ "$(count_lines "$2" "$3")" -ge "$1" ]; }

# expect_no_crash: the game ended by itself, not by a signal, and no sanitizer
# reported anything on its standard error.
expect_no_crash() {
  [ "$EXIT_CODE" -lt 128 ] || fail "the game died of signal $((EXIT_CODE - 128))"
  if grep -qE "Sanitizer|runtime error:" "$RUN/run/stderr.txt"; then
    cat "$RUN/run/stderr.txt" >&2
    fail "a sanitizer reported a fault"
  fi
}

# expect_last_line FILE TEXT: the file ends with exactly this line.
expect_last_line() {
  [ "$(tail -n1 "$1" 2>/dev/null)" = "$2" ] || fail "the last line of $(basename "$1") is '$(tail -n1 "$1" 2>/dev/null)', not '$2'"
}

# in_play FILE: the screenshot shows a game in play (the HUD's bottom panel;
# the title screen is black there).
in_play() { [ "$(pixel "$1" 320 470)" != "0 0 0" ]; }

# loudness_envelope WAV: the RMS of every 50 ms of the first 6 s after the
# leading silence, mono at 8 kHz, one value a line.
loudness_envelope() {
  sox "$1" -t s16 -e signed -c 1 -r 8000 - silence 1 0.02 0.5% trim 0 6 2>/dev/null |
    od -An -td2 -v | awk '{ for (i = 1; i <= NF; i++) { s += $i * $i; n++; if (n == 400) { printf "%.1f\n", sqrt(s / n); s = 0; n = 0 } } }'
}

# music_captured CAPTURE: the captured audio is not silent and its loudness
# follows the start of sfx/music.mp3 (the best match within half a second of
# offset correlates above 0.8).
music_captured() {
  local decoded="$RUN/music-decoded.wav"
  lame --silent --decode "$RUN/sfx/music.mp3" "$decoded" || return 1
  paste <(loudness_envelope "$1") <(loudness_envelope "$decoded") | awk '
    NF == 2 { a[n] = $1; b[n] = $2; n++ }
    END {
      if (n < 60) { print "capture too short: " n " windows"; exit 1 }
      best = -1
      for (shift = -10; shift <= 10; shift++) {
        sa = sb = saa = sbb = sab = m = 0
        for (i = 10; i < n - 10; i++) {
          x = a[i + shift]; y = b[i]
          sa += x; sb += y; saa += x * x; sbb += y * y; sab += x * y; m++
        }
        va = saa - sa * sa / m; vb = sbb - sb * sb / m
        if (va <= 0 || vb <= 0) continue
        r = (sab - sa * sb / m) / sqrt(va * vb)
        if (r > best) best = r
      }
      printf "music correlation %.3f\n", best
      exit !(best > 0.8)
    }'
}
