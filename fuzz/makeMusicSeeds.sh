#!/bin/sh
# makeMusicSeeds.sh DIRECTORY: writes the music fuzzer's seeds. Tiny MP3s
# that sox synthesises and lame encodes (both layouts of channels, the three
# MPEG versions' rates, with and without the encoder's tag, ID3 tags, free
# format, a file longer than a piece of the stream, a file whose format
# changes, one made Layer II), damaged ones (cut short, noise in the middle), and files without
# audio (empty, noise, text). The noise comes from a seeded generator, so the
# same command makes the same files with the same sox and lame.
set -eu
if [ $# -ne 1 ]; then
    echo "usage: makeMusicSeeds.sh DIRECTORY" >&2
    exit 2
fi
for tool in sox lame perl; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "makeMusicSeeds.sh: $tool is missing (tools/install-deps.sh test)" >&2
        exit 1
    }
done
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# noise COUNT SEED: COUNT bytes of seeded noise on standard output.
noise() {
    perl -e 'srand($ARGV[1]); print pack("C*", map { int rand 256 } 1 .. $ARGV[0])' "$1" "$2"
}

# tone NAME RATE CHANNELS SECONDS LAME-OPTIONS...: a rising tone encoded by lame
# at its own rate (lame would lower the rate for a low bit rate). sox does not
# dither (-D), which would make every run's samples different.
tone() {
    name=$1 rate=$2 channels=$3 seconds=$4
    shift 4
    sox -q -D -n -r "$rate" -c "$channels" -b 16 "$work/$name.wav" synth "$seconds" sine 300-900 vol 0.5
    lame --quiet --resample "$rate" "$@" "$work/$name.wav" "$work/$name.mp3"
}

tone stereo44100 44100 2 0.3 -b 32
tone mono22050 22050 1 0.5 -b 16
tone mono8000 8000 1 1.0 -b 8
tone vbr48000 48000 2 0.4 -V 9
tone untagged32000 32000 2 0.3 -b 48 -t
tone id3 44100 1 0.2 -b 32 --add-id3v2 --tt "Seed" --ta "Drenchwick"
tone free 44100 2 0.2 --freeformat -b 40
tone blip 44100 2 0.02 -b 32
tone long 44100 2 2.5 -b 112

cp "$work/stereo44100.mp3" "$out/stereo-44100.mp3"
cp "$work/mono22050.mp3" "$out/mono-22050.mp3"
cp "$work/mono8000.mp3" "$out/mono-8000-one-chunk.mp3"
cp "$work/vbr48000.mp3" "$out/vbr-48000-tagged.mp3"
cp "$work/untagged32000.mp3" "$out/stereo-32000-untagged.mp3"
cp "$work/id3.mp3" "$out/mono-id3-tags.mp3"
cp "$work/free.mp3" "$out/free-format.mp3"
cp "$work/blip.mp3" "$out/blip.mp3"
cp "$work/long.mp3" "$out/longer-than-a-piece.mp3"
# The second file's frames follow the first's: the stream changes format.
cat "$work/stereo44100.mp3" "$work/mono22050.mp3" >"$out/stereo-then-mono.mp3"
cat "$work/mono8000.mp3" "$work/vbr48000.mp3" >"$out/mono-then-stereo.mp3"

# Layer II: at 32 kbit/s an MPEG-1 Layer II frame is as long as a Layer III
# one, so setting the layer bits of every frame header after the ID3 tag
# gives a well-framed Layer II stream (whose audio is noise).
perl -e '
    local $/;
    my $data = <STDIN>;
    my $at = 0;
    if (substr($data, 0, 3) eq "ID3") {
        my @size = unpack("C4", substr($data, 6, 4));
        $at = 10 + (($size[0] << 21) | ($size[1] << 14) | ($size[2] << 7) | $size[3]);
    }
    while ($at + 4 <= length $data) {
        my ($sync, $layer, $rate) = unpack("C3", substr($data, $at, 3));
        last unless $sync == 0xFF && ($layer & 0xFE) == 0xFA;
        substr($data, $at + 1, 1) = pack("C", ($layer & 0xF9) | 0x04);
        $at += 104 + (($rate >> 1) & 1);
    }
    print $data;' <"$work/id3.mp3" >"$out/layer-2-mono.mp3"

# Damaged: cut in the middle of a frame, and a quarter of noise in the middle.
size=$(wc -c <"$work/stereo44100.mp3")
head -c $((size / 2 + 7)) "$work/stereo44100.mp3" >"$out/cut-short.mp3"
cp "$work/long.mp3" "$out/noise-in-the-middle.mp3"
size=$(wc -c <"$work/long.mp3")
noise $((size / 4)) 3 | dd of="$out/noise-in-the-middle.mp3" bs=1 seek=$((size * 3 / 8)) \
    conv=notrunc 2>/dev/null

# Without audio.
: >"$out/empty.mp3"
noise 4096 1 >"$out/noise.mp3"
echo "just words, not an MP3 stream" >"$out/text.mp3"
