#pragma once

#include "headless/HeldKeys.h"

#include <random>

// Seeded random keys for robustness runs: each random set of held keys lasts
// a random number of frames. It has a generator of its own, so the game's draws stay the game's.
class RandomKeys {
public:
    explicit RandomKeys(unsigned seed) : random(seed) {}

    // The keys to hold in the next frame.
    HeldKeys nextKeys();

private:
    std::mt19937 random;
    HeldKeys keys;
    int framesLeft = 0;
};
