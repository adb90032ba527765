#pragma once

#include <cstdint>

// The game's own random numbers, so that a seeded run draws the same numbers
// on every platform and C library. It is glibc's default rand(): an additive
// feedback generator over 31 words with taps 3 and 31, seeded as glibc's srand
// seeds it, drawing 0..2^31-1. Recorded runs were made with glibc's rand(), so
// keeping its numbers keeps every recording valid.
struct Random {
    std::uint32_t words[31] = {};
    int front = 3; // the word that receives the sum
    int rear = 0;  // the word added to it
};

// Starts the sequence anew from seed (0 is taken as 1), as glibc's srand does.
void seedRandom(Random& random, unsigned seed);

// The next number of the sequence, 0..2^31-1.
int drawRandom(Random& random);
