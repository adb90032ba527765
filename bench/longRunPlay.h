#pragma once

#include "game/Game.h"
#include "headless/HeadlessHost.h"
#include "headless/HeldKeys.h"

// Frames played from one saved street before it is put back: the zombies
// neither thin out nor spread, and the periodic zombie adds at most one.
const int framesBetweenRestores = 32;

// The frames of play that the benchmarks time, the same in each of them: the
// street of a long run (makeLongRunStreet with seed 1) in the host's Game, S
// held (the hose is mounted, so the jets keep coming), first for
// framesToFillTheJets frames, after which the street is saved; from there the
// saved street is put back every framesBetweenRestores frames.
class LongRunPlay {
public:
    // Builds the street with zombieCount zombies into host's Game and fills
    // the jets.
    LongRunPlay(HeadlessHost& host, int zombieCount);

    // Whether framesBetweenRestores frames have been played since the saved
    // street was last in place: asked before each timed frame.
    bool restoreIsDue() const { return framesSinceRestore >= framesBetweenRestores; }
    // Puts the saved street back, outside the timing.
    void restore();
    // One frame with S held, the frame that is timed; gameFrame's answer.
    bool playFrame();

private:
    HeadlessHost& host;
    const HeldKeys heldS{ie::KeyS};
    Game saved;
    int framesSinceRestore = 0;
};
