// drenchwick-music TUNE.txt OUT.wav: renders the tune's loop to a 16-bit
// 44.1 kHz stereo WAV and prints its length and levels.

#include "tools/music/synthesiser.h"
#include "tools/music/tuneParser.h"
#include "tools/music/wavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "drenchwick-music: %s\n", message.c_str());
    return 1;
}

double decibels(double level) {
    return 20.0 * std::log10(std::max(level, 1e-10));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return fail("usage: drenchwick-music TUNE.txt OUT.wav");
    std::ifstream file(argv[1], std::ios::binary);
    if (!file)
        return fail(std::string("cannot read ") + argv[1]);
    std::ostringstream source;
    source << file.rdbuf();

    music::Tune tune;
    std::string error;
    if (!music::parseTune(source.str(), tune, error))
        return fail(std::string(argv[1]) + ": " + error);

    music::StereoSound sound = music::renderTune(tune);
    double peak = music::peakOf(sound);
    // Clipping would square off the waves and crackle: refuse rather than write it.
    if (peak >= 1.0)
        return fail("the mix clips (peak " + std::to_string(peak) + "): lower 'master'");
    if (!music::writeWav(argv[2], sound))
        return fail(std::string("cannot write ") + argv[2]);

    std::printf("%s: %zu samples (%.3f s), peak %.2f dBFS, RMS %.2f dBFS\n", argv[2],
                sound.left.size(), static_cast<double>(sound.left.size()) / music::sampleRate,
                decibels(peak), decibels(music::rmsOf(sound)));
    return 0;
}
