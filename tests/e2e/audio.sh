#!/usr/bin/env bash
# What the player hears: the real program with OpenAL Soft's wave backend,
# which writes everything it plays to a WAV file in real time.
# Usage: audio.sh CASE, with the environment of lib.sh.
. "$(dirname "$0")/lib.sh"

MUSIC_STARTED="SE.message: Music ../sfx/music.mp3 is started to play"
BYTES_PER_SECOND=176400 # 44100 Hz, 16-bit stereo, as the configuration asks

# start_game_recorded: starts the game with its sound going to $RUN/capture.wav.
start_game_recorded() {
  printf '[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\nhrtf=false\n[wave]\nfile=%s\n' \
    "$RUN/capture.wav" >"$RUN/alsoft.conf"
  ALSOFT_DRIVERS=wave start_game ALSOFT_CONF="$RUN/alsoft.conf"
}

# recorded_at_least SECONDS: the capture has grown past that much sound.
recorded_at_least() {
  [ "$(stat -c %s "$RUN/capture.wav" 2>/dev/null || echo 0)" -gt $((44 + BYTES_PER_SECOND * $1)) ]
}

# envelope FILE: the loudness of every 10 ms of the sound (RMS of the mono mix
# at 8 kHz, in sample units), one value a line.
envelope() {
  sox "$1" -t s16 -r 8000 -c 1 - 2>/dev/null | od -An -v -td2 -w2 |
    awk '{ sum += $1 * $1; n++ } n == 80 { printf "%.2f\n", sqrt(sum / n); sum = 0; n = 0 }'
}

# compare_envelopes CAPTURE MUSIC: skips the leading silence of both, then
# finds the offset (within 0.3 s either way) at which 3 s of the capture's
# envelope correlates best with the music's. Prints "lead SECONDS correlation
# R level RATIO", the ratio being the capture's loudness over the music's.
compare_envelopes() {
  awk -v quiet=100 -v span=300 -v reach=30 '
    FNR == NR { a[na++] = $1; next }
    { m[nm++] = $1 }
    END {
      for (lead = 0; lead < na && a[lead] < quiet; lead++) ;
      for (start = 0; start < nm && m[start] < quiet; start++) ;
      if (lead + span > na) { print "lead", lead / 100, "correlation 0 level 0"; exit }
      best = -2
      for (k = -reach; k <= reach; k++) {
        sa = sm = saa = smm = sam = n = 0
        for (i = 0; i < span; i++) {
          j = start + k + i
          if (j < 0 || j >= nm) continue
          x = a[lead + i]; y = m[j]
          sa += x; sm += y; saa += x * x; smm += y * y; sam += x * y; n++
        }
        spread = (n * saa - sa * sa) * (n * smm - sm * sm)
        r = spread > 0 ? (n * sam - sa * sm) / sqrt(spread) : 0
        if (r > best) { best = r; ratio = sqrt(saa / smm) }
      }
      printf "lead %.2f correlation %.3f level %.3f\n", lead / 100, best, ratio
    }' "$1" "$2"
}

case "$1" in
music-from-start)
  # The music starts at the first tick after start-up, at volume 0.8 (gain 0.6).
  start_xvfb
  make_run_folder
  start_game_recorded
  wait_for_window
  wait_for_line 60 "$RUN/run/stdout.txt" "$MUSIC_STARTED" || fail "the music did not start"
  wait_until 120 recorded_at_least 5 || fail "the capture did not grow to 5 s"
  key_press Escape
  wait_for_exit 30
  expect_no_crash
  [ "$EXIT_CODE" -eq 0 ] || fail "Escape: exit code $EXIT_CODE"

  # The header is completed when the device closes: sox reads it as a whole file.
  seconds=$(soxi -D "$RUN/capture.wav") || fail "the capture is no complete WAV file"
  awk -v s="$seconds" 'BEGIN { exit !(s >= 5) }' || fail "the capture holds $seconds s, not 5"
  rms=$(sox "$RUN/capture.wav" -n stats 2>&1 | awk '$1 == "RMS" && $2 == "lev" { print $4 }')
  awk -v db="$rms" 'BEGIN { exit !(db > -40) }' || fail "the capture is silent (RMS $rms dB)"

  lame --quiet --decode "$RUN/sfx/music.mp3" "$RUN/music.wav" || fail "lame cannot decode the music"
  envelope "$RUN/capture.wav" >"$RUN/capture.env"
  envelope "$RUN/music.wav" >"$RUN/music.env"
  read -r _ lead _ correlation _ level < <(compare_envelopes "$RUN/capture.env" "$RUN/music.env")
  echo "capture: leading silence $lead s, correlation with the music $correlation, level $level"
  awk -v s="$lead" 'BEGIN { exit !(s <= 2) }' || fail "the music began only after $lead s of silence"
  awk -v r="$correlation" 'BEGIN { exit !(r >= 0.85) }' || fail "the capture does not follow the music's start (correlation $correlation)"
  awk -v l="$level" 'BEGIN { exit !(l >= 0.5 && l <= 0.7) }' || fail "the music plays at $level of its level, not 0.6"
  ;;
music-loops)
  # A 1.5 s tune in place of the music: each end is noticed and starts it again.
  start_xvfb
  make_run_folder
  make_tone_mp3 1.5 "$RUN/sfx/music.mp3"
  start_game
  wait_for_window
  wait_until 60 at_least 3 "$RUN/run/stdout.txt" "$MUSIC_STARTED" || fail "the music did not start three times"
  at_least 2 "$RUN/run/stderr.txt" "End of file?" || fail "no 'End of file?' before each restart"
  ! grep -q "\.error: " "$RUN/run/stdout.txt" || fail "an error was logged"
  key_press Escape
  wait_for_exit 30
  expect_no_crash
  [ "$EXIT_CODE" -eq 0 ] || fail "Escape: exit code $EXIT_CODE"
  expect_last_line "$RUN/run/stdout.txt" goodbye
  ;;
*)
  fail "unknown case $1"
  ;;
esac
echo "PASS: $1"
