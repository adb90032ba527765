// A long seeded run of whole games: the soak's run (the headless host, the
// random player, the invariant checker after every frame of play) as part of
// the tests, on a seed of its own.

#include "soak/soakRun.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

TEST(Soak, LongSeededRunKeepsEveryInvariantOfTheGame) {
    SoakOptions options;
    options.frames = 40000;
    options.seed = 20260101;
    options.reportEvery = options.frames;
    std::ostringstream report;
    const SoakFigures figures = runSoak(options, report);
    EXPECT_EQ(figures.failure, "");
    std::cout << "soak: " << figures.playFrames << " frames of play, " << figures.games
              << " games, up to " << figures.mostZombies << " zombies and " << figures.mostHydrants
              << " hydrants, best score " << figures.bestScore << ", " << figures.mountedFrames
              << " frames mounted, " << figures.bonusesTaken << " bonuses taken\n";
    EXPECT_GT(figures.games, 1) << "the run should reach game over and restart";
    EXPECT_GT(figures.mountedFrames, 0) << "the player should mount the hose";
}
