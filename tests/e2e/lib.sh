# Helpers for the end-to-end tests: a private Xvfb, a run folder laid out like
# the project (gfx/, sfx/ and the folder the game runs in), the game started in
# it, and screenshots read pixel by pixel. Every wait polls with a time-out.
#
# Expects: GAME (the drenchwick binary), SOURCE (the project root),
# CLOSE_WINDOW (the closeWindow helper), ARTEFACTS (a folder for screenshots).

set -u
E2E_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$E2E_DIR/../../fixtures/xserver.sh"

fail() {
  echo "FAIL: $*" >&2
  [ -n "${RUN:-}" ] && [ -f "$RUN/run/stdout.txt" ] && { echo "--- game output:" >&2; cat "$RUN/run/stdout.txt" >&2; }
  [ -n "${RUN:-}" ] && [ -s "$RUN/run/stderr.txt" ] && { echo "--- its error output, the end:" >&2; tail -n 60 "$RUN/run/stderr.txt" >&2; }
  exit 1
}

cleanup() {
  [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null
  x_stop
  [ -n "${RUN:-}" ] && [ -z "${KEEP_RUN:-}" ] && rm -rf "$RUN"
  return 0
}
trap cleanup EXIT

# make_run_folder: copies the data files into a fresh folder; the game runs in run/.
make_run_folder() {
  RUN=$(mktemp -d /tmp/drenchwick-e2e-XXXXXX)
  mkdir -p "$RUN/run"
  cp -r "$SOURCE/gfx" "$SOURCE/sfx" "$RUN/"
}

# start_game [ENV=VALUE...] [-- PROGRAM ARGUMENT...]: starts the game (or
# another program of the window's, e.g. the window replay) in the run folder,
# silent audio by default.
start_game() {
  local settings=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    settings+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  [ $# -gt 0 ] || set -- "$GAME"
  (cd "$RUN/run" && exec env ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" "${settings[@]}" "$@" >stdout.txt 2>stderr.txt) &
  GAME_PID=$!
}

game_window() { x_window_named "$GAME_WINDOW_TITLE"; }

# game_ended_or COMMAND...: the game has ended, or the command passes.
game_ended_or() { ! kill -0 "$GAME_PID" 2>/dev/null || "$@"; }

# wait_while_running SECONDS COMMAND...: waits for the command to pass, and
# gives up at once when the game ends on the way.
wait_while_running() {
  local seconds=$1
  shift
  wait_until "$seconds" game_ended_or "$@" && "$@" >/dev/null 2>&1
}

wait_for_window() {
  wait_while_running 120 game_window || fail "the game window did not appear"
  WINDOW=$(game_window)
}

# expect_exit SECONDS: the game ends within SECONDS; sets EXIT_CODE. A run
# that a sanitizer reported on fails here, whatever its exit code.
expect_exit() {
  wait_for_exit "$1" || fail "the game did not end within $1 s"
  expect_no_report
}

# screenshot NAME: the window's picture as $ARTEFACTS/NAME.png; prints the path.
screenshot() {
  mkdir -p "$ARTEFACTS"
  # import waits for a click to choose a window when the one named is gone.
  timeout 30 import -window "$WINDOW" "$ARTEFACTS/$1.png" </dev/null 2>/dev/null && echo "$ARTEFACTS/$1.png"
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

focus_game() { x_focus "$WINDOW"; }

# hold_key_until KEY COMMAND...: holds KEY down in the game window while the
# command (a wait with its own time-out) runs, then lets it go; returns the
# command's status. The game reads the keys once a frame, and a press and
# release between two frames leaves no trace, so a key is held until its
# effect shows: a slow frame (a sanitized build, a busy machine) cannot lose it.
hold_key_until() {
  local key=$1 status=0
  shift
  focus_game
  xdotool keydown "$key"
  "$@" || status=$?
  xdotool keyup "$key" 2>/dev/null
  return $status
}

# key_hold KEY SECONDS: the key held down for that long, where the time itself
# is the point (walking a stretch).
key_hold() {
  focus_game
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

# wait_for_line SECONDS FILE TEXT: polls a log file for a line.
wait_for_line() { wait_until "$1" grep -qF -- "$3" "$2"; }

# wait_for_screen SECONDS NAME TEST...: takes screenshots until the test
# (a function given the screenshot's path) passes; leaves SHOT set. Gives up
# when the game has ended.
wait_for_screen() {
  local limit=$(($1 * 4)) i=0 name=$2
  shift 2
  while :; do
    SHOT=$(screenshot "$name")
    [ -n "$SHOT" ] && "$@" "$SHOT" && return 0
    i=$((i + 1))
    [ $i -ge $limit ] && return 1
    game_ended_or false && return 1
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

# expect_no_report: no sanitizer reported anything on the game's standard error.
expect_no_report() {
  [ -n "${RUN:-}" ] && [ -f "$RUN/run/stderr.txt" ] || return 0
  if grep -qE "Sanitizer|runtime error:" "$RUN/run/stderr.txt"; then
    cat "$RUN/run/stderr.txt" >&2
    fail "a sanitizer reported a fault"
  fi
}

# expect_no_crash: the game ended by itself, not by a signal, and no sanitizer
# reported anything.
expect_no_crash() {
  [ "$EXIT_CODE" -lt 128 ] || fail "the game died of signal $((EXIT_CODE - 128))"
  expect_no_report
}

# expect_last_line FILE TEXT: the file ends with exactly this line.
expect_last_line() {
  [ "$(tail -n1 "$1" 2>/dev/null)" = "$2" ] || fail "the last line of $(basename "$1") is '$(tail -n1 "$1" 2>/dev/null)', not '$2'"
}

# expect_goodbye: the game that just ended did so cleanly: exit code 0 and
# "goodbye" as its last line.
expect_goodbye() {
  expect_no_crash
  [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE, expected 0"
  expect_last_line "$RUN/run/stdout.txt" goodbye
}

# quit_with_escape [SECONDS]: Escape ends the running game cleanly within
# SECONDS (60 by default; Wine on a busy machine takes longer to wind down).
quit_with_escape() {
  hold_key_until Escape expect_exit "${1:-60}"
  expect_goodbye
}

# pass CASE: the case passed, once no sanitizer reported on a game still running.
pass() {
  expect_no_report
  echo "PASS: $1"
}

# in_play FILE: the screenshot shows a game in play (the HUD's bottom panel;
# the title screen is black there).
in_play() { [ "$(pixel "$1" 320 470)" != "0 0 0" ]; }

# --- What the player hears -------------------------------------------------

MUSIC_STARTED="SE.message: Music ../sfx/music.mp3 is started to play"

# wait_for_music [COUNT]: the music has started COUNT times (once by default).
wait_for_music() {
  wait_while_running 120 at_least "${1:-1}" "$RUN/run/stdout.txt" "$MUSIC_STARTED" ||
    fail "the music did not start ${1:-1} time(s)"
}
BYTES_PER_SECOND=176400 # 44100 Hz, 16-bit stereo, as the configuration asks

# start_game_recorded [-- PROGRAM ARGUMENT...]: starts the game (or the
# program) with its sound going to $RUN/capture.wav.
start_game_recorded() {
  printf '[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\nhrtf=false\n[wave]\nfile=%s\n' \
    "$RUN/capture.wav" >"$RUN/alsoft.conf"
  ALSOFT_DRIVERS=wave start_game ALSOFT_CONF="$RUN/alsoft.conf" "$@"
}

# recorded_at_least SECONDS: the capture has grown past that much sound.
recorded_at_least() {
  [ "$(stat -c %s "$RUN/capture.wav" 2>/dev/null || echo 0)" -gt $((44 + BYTES_PER_SECOND * $1)) ]
}

# expect_music_captured: after the game has ended, $RUN/capture.wav is a
# complete recording of sfx/music.mp3 from its start at volume 0.8 (gain 0.6),
# sample for sample (compare_capture, built beside the tests). The wave output
# writes in real time and records silence wherever the stream was fed late (a
# busy machine), and the music goes on after it where it stopped: the gaps are
# allowed and counted, never judged by their length, and neither is the
# silence before the first tick.
expect_music_captured() {
  local said level
  # The header is completed when the device closes: sox reads it as a whole file.
  seconds=$(soxi -D "$RUN/capture.wav") || fail "the capture is no complete WAV file"
  awk -v s="$seconds" 'BEGIN { exit !(s >= 5) }' || fail "the capture holds $seconds s, not 5"
  # The sanitized program's build (E2E_SANITIZED, set by its test preset)
  # makes only the program, not compare_capture: its capture is judged
  # audible, not compared with the music.
  if [ -n "${E2E_SANITIZED:-}" ]; then
    rms=$(sox "$RUN/capture.wav" -n stats 2>&1 | awk '$1 == "RMS" && $2 == "lev" { print $4 }')
    awk -v db="$rms" 'BEGIN { exit !(db > -40) }' || fail "the capture is silent (RMS $rms dB)"
    echo "capture: $seconds s, RMS $rms dB; not compared with the music under the $E2E_SANITIZED sanitizer"
    return 0
  fi
  lame --quiet --decode "$RUN/sfx/music.mp3" "$RUN/music.wav" || fail "lame cannot decode the music"
  said=$("$BUILD/tests/tools/compare_capture" "$RUN/capture.wav" "$RUN/music.wav" 2>&1) ||
    fail "the capture is not the music from its start: $said"
  # "pieces N gaps G added S loops L level X lead Y"
  echo "capture: $seconds s; $said"
  level=$(awk '{ for (i = 1; i < NF; i++) if ($i == "level") print $(i + 1) }' <<<"$said")
  awk -v l="$level" 'BEGIN { exit !(l >= 0.5 && l <= 0.7) }' || fail "the music plays at $level of its level, not 0.6"
}
