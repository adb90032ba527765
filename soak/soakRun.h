#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

// How a soak run is played.
struct SoakOptions {
    long frames = 1000000;
    unsigned seed = 1;         // of the random player, and of the generator of every new Game
    long reportEvery = 100000; // frames between two memory lines; the first one ends the warm-up
    // Heap besides the game's lists may grow this much after the warm-up.
    long long allowedHeapGrowth = 64 * 1024;
    // Fold the whole state after every frame of play into stateDigest, so
    // that two runs can be compared frame by frame; costs a hash a frame.
    bool digestStates = false;
};

// What a soak run saw.
struct SoakFigures {
    long frames = 0;
    long playFrames = 0;
    int games = 1; // the first Game and one more for each restart
    int mostZombies = 0;
    int mostWaterJets = 0;
    int mostBonuses = 0;
    int mostHydrants = 0;
    int bestScore = 0;
    long mountedFrames = 0;
    int bonusesDropped = 0; // over all games
    int bonusesTaken = 0;
    bool heapChecked = false;        // the run was long enough to check growth after the warm-up
    long long largestHeapGrowth = 0; // bytes, besides the game's lists, after the warm-up
    std::uint64_t stateDigest = 0; // with digestStates, every frame of play's state hash folded in
    std::string failure;           // "" when the run passed
};

// Plays whole games through gameFrame with a null graphics engine and the
// random player, checks the game's invariants after every frame of play and
// the heap after the warm-up, and writes a memory line to report every
// reportEvery frames. Stops at the first failure, which the figures describe.
SoakFigures runSoak(const SoakOptions& options, std::ostream& report);
