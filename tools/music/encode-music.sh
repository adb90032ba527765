#!/bin/sh
# encode-music.sh IN.wav OUT.mp3: the one place that says how the game's music
# is encoded. The make-music target and the music checks both use it, so the
# committed MP3 can be reproduced byte for byte from the rendered WAV.
# Constant 160 kbit/s joint stereo; no ReplayGain analysis, so the LAME tag
# depends on nothing but the samples.
set -eu
if [ $# -ne 2 ]; then
    echo "usage: encode-music.sh IN.wav OUT.mp3" >&2
    exit 2
fi
if ! command -v lame >/dev/null 2>&1; then
    echo "encode-music.sh: lame is not installed (Debian package 'lame')" >&2
    exit 1
fi
exec lame --silent -q 2 -m j -b 160 --noreplaygain "$1" "$2"
