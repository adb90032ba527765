// A long seeded run of whole games through the headless host, played by the
// soak's random player, checking after every frame of play the invariants
// that hold for any Game.

#include "game/Game.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/RandomPlayer.h"
#include "tests/support/gameInvariants.h"
#include "tools/replay/StateHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>

namespace {

// Plays seeded games frame by frame and condenses them into a summary that the tests compare or
// check for coverage. The host calls back after each frame; the callback checks the state against
// the history, then records it and updates the totals and the digest. One seed fixes both the
// games' generators and the player's keys, so equal seeds must give equal digests. The first
// broken invariant ends the run.
struct RunSummary {
    int restarts = 0;
    int playFrames = 0;
    int mostZombies = 0;
    int mostHydrants = 0;
    int bestScore = 0;
    int mountedFrames = 0;
    int bonusesTaken = 0;
    std::uint64_t digest = 0; // the state after every frame of play, folded in
};

// Plays frames of whole games; returns what happened. Stops at the first
// broken invariant with a failure naming it.
RunSummary playSeededRun(unsigned seed, int frames) {
    RunSummary summary;
    // Each game of the run gets its own seed, the run's seed plus the game's number, so later
    // games differ from the first and are still repeatable.
    HeadlessHost host([seed](int gameNumber) { return seed + static_cast<unsigned>(gameNumber); });
    RandomPlayer player(seed);
    InvariantHistory history;
    bool playing = false;
    std::string broken;
    host.afterFrame = [&](const Game& game, bool goesOn) {
        if (playing && broken.empty()) {
            ++summary.playFrames;
            // The check must come before remember, or the state would be compared with itself
            // instead of with the frames before it.
            broken = brokenInvariant(game, history);
            history.remember(game);
            // Multiplying before folding in the new hash makes the digest depend on the order of
            // the states as well as on their values; unsigned overflow simply wraps.
            summary.digest = summary.digest * 1099511628211u ^ hashGameState(game, zombieClock);
            summary.mostZombies =
                std::max(summary.mostZombies, static_cast<int>(game.zombies.size()));
            summary.mostHydrants =
                std::max(summary.mostHydrants, static_cast<int>(game.hydrants.size()));
            summary.bestScore = std::max(summary.bestScore, game.score);
            summary.mountedFrames += game.mountedHydrant != -1;
            const int taken = static_cast<int>(std::count_if(
                game.bonuses.begin(), game.bonuses.end(), [](const Bonus& b) { return b.taken; }));
            summary.bonusesTaken = std::max(summary.bonusesTaken, taken);
        }
        if (!goesOn) {
            ++summary.restarts;
            // A new game starts from fresh state, so it must not be judged against the finished
            // game's history.
            history = InvariantHistory();
        }
    };
    for (int frame = 0; frame < frames && broken.empty(); ++frame) {
        // Read before the frame runs, because the callback fires inside playFrame: a frame that
        // begins on the title screen is left out even if play starts during it.
        playing = !host.game().showTitle;
        host.playFrame(player.keysFor(host.game()));
    }
    if (!broken.empty())
        ADD_FAILURE() << "frame " << host.framesPlayed() << " (game " << summary.restarts + 1
                      << "): " << broken;
    return summary;
}

} // namespace

TEST(Soak, LongSeededRunKeepsEveryInvariantOfTheGame) {
    const RunSummary summary = playSeededRun(20260101, 40000);
    std::cout << "soak: " << summary.playFrames << " frames of play, " << summary.restarts
              << " restarts, up to " << summary.mostZombies << " zombies and "
              << summary.mostHydrants << " hydrants, best score " << summary.bestScore << ", "
              << summary.mountedFrames << " frames mounted, " << summary.bonusesTaken
              << " bonuses taken in one game\n";
    // Without these two checks the soak could pass on a run that never finished a game or never
    // used the hose.
    EXPECT_GT(summary.restarts, 0) << "the run should reach game over and restart";
    EXPECT_GT(summary.mountedFrames, 0) << "the player should mount the hose";
}

TEST(Soak, ASeededRunReplaysExactly) {
    const RunSummary first = playSeededRun(77, 4000);
    const RunSummary second = playSeededRun(77, 4000);
    EXPECT_EQ(first.digest, second.digest);
    EXPECT_EQ(first.restarts, second.restarts);
    EXPECT_NE(first.digest, playSeededRun(78, 4000).digest) << "the digest sees the state";
}
