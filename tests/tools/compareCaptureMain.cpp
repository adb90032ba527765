// compare_capture CAPTURE.wav MUSIC.wav: whether the capture of the game's
// sound is the music from its start, gaps of silence allowed (see
// captureComparison.h). Prints "pieces N gaps G added S loops L level X lead Y"
// and exits with 0 when it is; prints why not and exits with 1 otherwise, 2
// when a file cannot be read.

#include "tests/tools/captureComparison.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CAPTURE.wav MUSIC.wav\n", argv[0]);
        return 2;
    }
    capture::Pcm recorded, music;
    std::string error;
    if (!capture::readWav(argv[1], recorded, error) || !capture::readWav(argv[2], music, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (recorded.rate != music.rate) {
        std::fprintf(stderr, "the capture runs at %d Hz and the music at %d Hz\n", recorded.rate,
                     music.rate);
        return 2;
    }
    const capture::Comparison comparison =
        capture::compareCapture(capture::monoMix(recorded), capture::monoMix(music), music.rate);
    if (!comparison.matches) {
        std::printf("%s\n", comparison.failure.c_str());
        return 1;
    }
    std::printf("pieces %zu gaps %d added %.2f loops %d level %.3f lead %.2f\n",
                comparison.pieces.size(), comparison.gaps, comparison.addedSilence,
                comparison.loops, comparison.level, comparison.leadingSilence);
    return 0;
}
