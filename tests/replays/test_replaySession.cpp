// The headless session runs frames as the window does: the snapshot before
// the frame, rand() seeded after every construction of a Game, the restart,
// and a zombieClock that starts at 0 as in a fresh program.

#include "game/Game.h"
#include "game/engines.h"
#include "tools/replay/RandomKeys.h"
#include "tools/replay/ReplaySession.h"
#include "tools/replay/StateSummary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reseeds the one global C generator, so a draw that is to be compared with this result must be
// taken before the call, or it is lost.
int firstRandAfterSeeding(unsigned seed) {
    std::srand(seed);
    return std::rand();
}

const KeySnapshot space = KeySnapshot{}.with(GameKeySpace);

TEST(ReplaySessionTest, SeedsRandRightAfterTheGameIsMade) {
    ReplaySession session(42);
    // The session's draw goes into a local first. Written inside the comparison it could run after
    // the helper had reseeded the generator, since C++ leaves the order of evaluating arguments
    // open.
    const int first = std::rand();
    EXPECT_EQ(first, firstRandAfterSeeding(42));
}

TEST(ReplaySessionTest, StartsLikeAFreshProgramAndPutsTheGlobalsBack) {
    Game outsideGame;
    currentGame = &outsideGame;
    // A game and a clock value that no fresh program would have, so the checks in the block show
    // that the session set both itself.
    zombieClock = 99;
    {
        // The inner block ends the session's life, so its destructor has run before the globals
        // are checked again below.
        ReplaySession session(1);
        EXPECT_EQ(zombieClock, 0);
        EXPECT_EQ(currentGame, &session.game());
        EXPECT_NE(graphicEngine, nullptr);
        EXPECT_NE(inputEngine, nullptr);
        EXPECT_TRUE(session.game().showTitle);
        EXPECT_EQ(session.gameNumber(), 1);
        EXPECT_EQ(session.framesPlayed(), 0);
    }
    EXPECT_EQ(currentGame, &outsideGame);
    EXPECT_EQ(graphicEngine, nullptr);
    EXPECT_EQ(inputEngine, nullptr);
    // outsideGame dies with this test, and the global must not go on pointing at it in the tests
    // that follow in the same process.
    currentGame = nullptr;
}

TEST(ReplaySessionTest, TheFramesKeysAreTakenBeforeTheFrameRuns) {
    ReplaySession session(1);
    session.playFrame(space);
    EXPECT_FALSE(session.game().showTitle); // the press was seen in this very frame
    EXPECT_EQ(session.framesPlayed(), 1);
}

TEST(ReplaySessionTest, SpaceAfterTheGameIsOverMakesAFreshReseededGame) {
    ReplaySession session(42);
    // This reference serves only up to the restart; afterwards the game is asked for again,
    // because the session then plays another one.
    Game& lost = session.game();
    lost.showTitle = false;
    lost.gameOver = true;
    lost.playerHp = 0;
    lost.score = 77;
    // A frame without keys comes first: the end of the game alone must not start a new one, so the
    // number is still 1.
    session.playFrame(KeySnapshot{});
    ASSERT_EQ(session.gameNumber(), 1);
    const int clockBefore = zombieClock;

    session.playFrame(space);

    EXPECT_EQ(session.gameNumber(), 2);
    // The frame count runs on across the restart, unlike the score and the hit points, which start
    // again.
    EXPECT_EQ(session.framesPlayed(), 2);
    const Game& fresh = session.game();
    EXPECT_EQ(currentGame, &fresh);
    EXPECT_TRUE(fresh.showTitle);
    EXPECT_FALSE(fresh.gameOver);
    EXPECT_EQ(fresh.score, 0);
    EXPECT_EQ(fresh.playerHp, 100);
    EXPECT_EQ(fresh.hydrants.size(), 3u);
    const int firstAfterRestart = std::rand();
    EXPECT_EQ(firstAfterRestart, firstRandAfterSeeding(42));
    // The clock is the program's: the restart frame advanced it, nothing reset it.
    EXPECT_EQ(zombieClock, (clockBefore + 1) % 32);
}

// The keys are made anew with the same argument in each call, so two runs get the same key
// sequence and can differ only by the session's seed. One summary is kept for every 50 frames:
// 2000 frames give 40 lines.
std::vector<std::string> summariesOfRandomRun(unsigned seed, int frames) {
    RandomKeys keys(3);
    ReplaySession session(seed);
    std::vector<std::string> summaries;
    for (int frame = 1; frame <= frames; ++frame) {
        session.playFrame(keys.nextKeys());
        if (frame % 50 == 0)
            summaries.push_back(stateSummary(session.framesPlayed(), session.gameNumber(),
                                             session.game(), session.takeDrawHash()));
    }
    return summaries;
}

TEST(ReplaySessionTest, TheSameSeedAndKeysPlayTheSameRunAndAnotherSeedDoesNot) {
    const std::vector<std::string> first = summariesOfRandomRun(8, 2000);
    EXPECT_EQ(summariesOfRandomRun(8, 2000), first);
    // One differing line among the 40 is enough here, while the check above needs all of them
    // equal.
    EXPECT_NE(summariesOfRandomRun(9, 2000), first);
}

} // namespace
