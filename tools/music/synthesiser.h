#pragma once

#include "tools/music/Tune.h"

#include <vector>

namespace music {

constexpr int sampleRate = 44100;

// Two channels of samples at sampleRate, full scale is -1 .. +1.
struct StereoSound {
    std::vector<double> left;
    std::vector<double> right;
};

// Index of the first sample of a step. Steps start on whole samples, so the
// loop is exactly stepSample(tune, tune.steps) samples long.
long stepSample(const Tune& tune, int step);

// Renders one pass of the loop. Every note and drum hit has faded to silence
// by the loop's last sample, so playing the result again and again has no seam.
StereoSound renderTune(const Tune& tune);

} // namespace music
