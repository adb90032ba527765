# Recorded runs (tests/replays/NAME.input) played in the game's own window by
# drenchwick-window-replay: the shipped window, frame thread, OpenGL and
# OpenAL, with one recorded frame's keys at each input snapshot. The game's
# frames are counted, not seconds, so a busy machine only makes a run take
# longer: every verdict here holds at any speed. Sourced after lib.sh by
# gameplay.sh.
#
# Expects WINDOW_REPLAY, REPLAY (drenchwick-replay, the headless runner) and
# FRAME_TOOL (drenchwick-frame) besides lib.sh's environment.

# play_recording NAME EVERY [FRAME...]: plays the run in the window with a
# summary line every EVERY frames, keeping the pictures of the FRAMEs; with
# RECORD_SOUND set, the sound goes to $RUN/capture.wav. Waits for the run's
# end ("goodbye", exit code 0), then checks that its summary lines, state and
# draw hashes included, are the headless replay's line for line.
play_recording() {
  local name=$1 every=$2 frame arguments=()
  shift 2
  RECORDING="$SOURCE/tests/replays/$name.input"
  PICTURED_FRAMES=("$@")
  for frame in "$@"; do
    arguments+=(--picture "$frame")
  done
  mkdir -p "$RUN/pictures"
  local program=(-- "$WINDOW_REPLAY" --every "$every" "${arguments[@]}" --pictures "$RUN/pictures" "$RECORDING")
  if [ -n "${RECORD_SOUND:-}" ]; then
    start_game_recorded "${program[@]}"
  else
    start_game "${program[@]}"
  fi
  wait_for_window
  # A generous bound: the thread sanitizer's program on a busy machine draws
  # a few frames a second.
  expect_exit 1200
  expect_goodbye
  grep -E '^(frame|end) ' "$RUN/run/stdout.txt" >"$RUN/window.txt"
  mkdir -p "$ARTEFACTS"
  cp "$RUN/window.txt" "$ARTEFACTS/window-summary.txt"
  "$REPLAY" --every "$every" "$RECORDING" >"$RUN/headless.txt" || fail "drenchwick-replay failed on $name.input"
  if ! diff "$RUN/headless.txt" "$RUN/window.txt" >"$RUN/summary.diff"; then
    echo "--- headless replay (<) and window (>), the first difference:" >&2
    head -n 4 "$RUN/summary.diff" >&2
    fail "the window played $name.input differently from the headless replay"
  fi
  echo "the window's $(wc -l <"$RUN/window.txt") summary lines of $name.input equal the headless replay's"
  for frame in "${PICTURED_FRAMES[@]}"; do
    expect_same_picture "$frame"
  done
}

# summary_shows DESCRIPTION CONDITION: some summary line of the run satisfies
# the awk condition over its named values (frame, game, score, hp, distance,
# zombies, jets, bonuses, taken, hydrants, x, y, camera, mounted, gameOver,
# title); prints the first such frame.
summary_shows() {
  local found
  found=$(awk '{
      sub(/^end /, "")
      for (i = 1; i < NF; i += 2) {
        if ($i == "player") { x = $(i + 1); y = $(i + 2); i++; continue }
        v[$i] = $(i + 1)
      }
      frame = v["frame"]; game = v["game"]; score = v["score"]; hp = v["hp"]
      distance = v["distance"]; zombies = v["zombies"]; jets = v["jets"]
      bonuses = v["bonuses"]; taken = v["taken"]; hydrants = v["hydrants"]
      camera = v["camera"]; mounted = v["mounted"]; gameOver = v["gameOver"]; title = v["title"]
    }
    '"$2"' { print frame; exit }' "$RUN/window.txt")
  [ -n "$found" ] || fail "the run never shows $1"
  echo "$1: from frame $found"
}

# picture FRAME: the path of the window's picture of that frame, as PNG.
picture() { echo "$ARTEFACTS/frame-$1.png"; }

# expect_same_picture FRAME: the window's picture of the frame is exactly the
# one drenchwick-frame draws of the same recorded frame, but for the
# frame-rate read-out (the window's own, over the middle of the top line).
expect_same_picture() {
  local frame=$1 window reference differing
  mkdir -p "$ARTEFACTS"
  window=$(picture "$frame")
  reference="$ARTEFACTS/frame-$frame-drawn-alone.png"
  [ -f "$RUN/pictures/frame-$frame.ppm" ] || fail "the window kept no picture of frame $frame"
  (cd "$RUN/run" && "$FRAME_TOOL" "$RECORDING" "$frame" "$RUN/pictures/alone-$frame.ppm" >/dev/null 2>&1) ||
    fail "drenchwick-frame could not draw frame $frame"
  convert "$RUN/pictures/frame-$frame.ppm" "$window"
  convert "$RUN/pictures/alone-$frame.ppm" "$reference"
  # ImageMagick's policy refuses /dev/fd: the masked copies are files.
  convert "$window" -fill black -draw 'rectangle 224,0 415,23' "$RUN/pictures/masked-window.png"
  convert "$reference" -fill black -draw 'rectangle 224,0 415,23' "$RUN/pictures/masked-alone.png"
  differing=$(compare -metric AE "$RUN/pictures/masked-window.png" "$RUN/pictures/masked-alone.png" \
    "$ARTEFACTS/frame-$frame-difference.png" 2>&1)
  [ "$differing" = 0 ] || fail "frame $frame in the window differs from drenchwick-frame's in $differing pixels"
}
