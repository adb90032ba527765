#pragma once

#include "tools/replay/KeySnapshot.h"

#include <random>

// Seeded random keys for robustness runs: each random set of held keys lasts
// a random number of frames. It has its own generator, so rand() stays the game's.
class RandomKeys {
public:
    explicit RandomKeys(unsigned seed) : random(seed) {}

    // The keys to hold in the next frame.
    KeySnapshot nextKeys();

private:
    std::mt19937 random;
    KeySnapshot keys;
    int framesLeft = 0;
};
