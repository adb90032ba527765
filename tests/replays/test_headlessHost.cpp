// The headless host runs frames as the window does: the snapshot before the
// frame, the Game's generator seeded after every construction with the seed its
// user chooses for that game, the restart, and a zombieClock that starts at 0
// as in a fresh program.

#include "game/Game.h"
#include "game/engines.h"
#include "headless/HeadlessHost.h"
#include "headless/RandomKeys.h"
#include "headless/RecordingGraphicEngine.h"
#include "tools/replay/StateSummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first draws after seeding with 42, 101 and 102.
const int firstDrawOf42 = 71876166;
const int firstDrawOf101 = 1455091466;
const int firstDrawOf102 = 81038786;

const HeldKeys space = HeldKeys{ie::KeySpace};

TEST(HeadlessHostTest, SeedsTheGeneratorRightAfterTheGameIsMade) {
    HeadlessHost host(HeadlessHost::sameSeed(42), true);
    EXPECT_EQ(drawRandom(host.game().random), firstDrawOf42);
}

TEST(HeadlessHostTest, StartsLikeAFreshProgramAndPutsTheGlobalsBack) {
    Game outsideGame;
    currentGame = &outsideGame;
    // A value that a fresh program would not have, so that the 0 below can only come from the
    // host.
    zombieClock = 99;
    {
        // The inner scope ends the host's life before the checks that the globals are back.
        HeadlessHost host(HeadlessHost::sameSeed(1), true);
        EXPECT_EQ(zombieClock, 0);
        EXPECT_EQ(currentGame, &host.game());
        EXPECT_NE(graphicEngine, nullptr);
        EXPECT_NE(inputEngine, nullptr);
        EXPECT_TRUE(host.game().showTitle);
        EXPECT_EQ(host.gameNumber(), 1);
        EXPECT_EQ(host.framesPlayed(), 0);
    }
    EXPECT_EQ(currentGame, &outsideGame);
    EXPECT_EQ(graphicEngine, nullptr);
    EXPECT_EQ(inputEngine, nullptr);
    // outsideGame dies with this test, so the global must not go on pointing at it.
    currentGame = nullptr;
}

TEST(HeadlessHostTest, TheFramesKeysAreTakenBeforeTheFrameRuns) {
    HeadlessHost host(HeadlessHost::sameSeed(1), true);
    host.playFrame(space);
    EXPECT_FALSE(host.game().showTitle); // the press was seen in this very frame
    EXPECT_EQ(host.framesPlayed(), 1);
}

TEST(HeadlessHostTest, SpaceAfterTheGameIsOverMakesAFreshReseededGame) {
    HeadlessHost host(HeadlessHost::sameSeed(42), true);
    // This refers to the first game only; after the restart the test asks host.game() again
    // instead of using it.
    Game& lost = host.game();
    lost.showTitle = false;
    lost.gameOver = true;
    lost.playerHp = 0;
    lost.score = 77;
    // A frame without keys shows that a lost game waits, and it makes the SPACE of the next frame
    // a fresh press rather than a held key.
    host.playFrame(HeldKeys{});
    ASSERT_EQ(host.gameNumber(), 1);
    const int clockBefore = zombieClock;

    host.playFrame(space);

    EXPECT_EQ(host.gameNumber(), 2);
    EXPECT_EQ(host.framesPlayed(), 2);
    const Game& fresh = host.game();
    EXPECT_EQ(currentGame, &fresh);
    EXPECT_TRUE(fresh.showTitle);
    EXPECT_FALSE(fresh.gameOver);
    EXPECT_EQ(fresh.score, 0);
    EXPECT_EQ(fresh.playerHp, 100);
    EXPECT_EQ(fresh.hydrants.size(), 3u);
    EXPECT_EQ(drawRandom(host.game().random), firstDrawOf42);
    // The clock is the program's: the restart frame advanced it, nothing reset it.
    EXPECT_EQ(zombieClock, (clockBefore + 1) % 32);
}

TEST(HeadlessHostTest, EachGameGetsTheSeedOfItsNumberAndAfterFrameSeesTheEndedGame) {
    std::vector<int> seededGames;
    HeadlessHost host([&seededGames](int gameNumber) {
        seededGames.push_back(gameNumber);
        // Game 1 gets seed 101 and game 2 gets 102, which the two first draws below tell apart.
        return 100u + static_cast<unsigned>(gameNumber);
    });
    EXPECT_EQ(drawRandom(host.game().random), firstDrawOf101);
    std::vector<int> endedScores;
    int framesSeen = 0;
    // goesOn is false for the frame that ends a game. Reading the score of 77 there shows that the
    // callback runs before the game is replaced, as the new one starts with 0.
    host.afterFrame = [&](const Game& game, bool goesOn) {
        ++framesSeen;
        if (!goesOn)
            endedScores.push_back(game.score);
    };
    Game& lost = host.game();
    lost.showTitle = false;
    lost.gameOver = true;
    lost.playerHp = 0;
    lost.score = 77;
    // playFrame returns true while the same game goes on and false for the frame that restarts it.
    EXPECT_TRUE(host.playFrame({}));
    EXPECT_FALSE(host.playFrame(space));

    EXPECT_EQ(framesSeen, 2);
    EXPECT_EQ(endedScores, std::vector<int>{77}) << "the ended game, before the restart";
    EXPECT_EQ(seededGames, (std::vector<int>{1, 2}));
    EXPECT_EQ(drawRandom(host.game().random), firstDrawOf102);
    EXPECT_EQ(host.game().score, 0);
}

TEST(HeadlessHostTest, DrawsWithTheGivenEngineAndTheFrameRateReadOutBeforeTheEnd) {
    // Declared outside the host's scope, so that the engine outlives the host drawing with it and
    // its calls can still be read afterwards.
    RecordingGraphicEngine window;
    {
        HeadlessHost host(HeadlessHost::sameSeed(1), window);
        EXPECT_EQ(graphicEngine, &window);
        host.showFrameRate([] { return 60.0f; });
        host.playFrame({});
    }
    // With four calls or more, the first two and the last two are different entries and the index
    // size() - 2 is valid.
    ASSERT_GE(window.calls.size(), 4u);
    EXPECT_EQ(window.calls[0], "begin");
    EXPECT_EQ(window.calls[1], "clear");
    EXPECT_EQ(window.calls[window.calls.size() - 2], "text fps=60.000");
    EXPECT_EQ(window.calls.back(), "end");
    EXPECT_TRUE(window.hasText("HOW TO PLAY")) << "the title screen went to the given engine";
    EXPECT_EQ(graphicEngine, nullptr);
}

std::vector<std::string> summariesOfRandomRun(unsigned seed, int frames) {
    // The key generator has the same seed in each run, so two runs with the same number of frames
    // can differ only through the game's seed.
    RandomKeys keys(3);
    HeadlessHost host(HeadlessHost::sameSeed(seed), true);
    std::vector<std::string> summaries;
    for (int frame = 1; frame <= frames; ++frame) {
        host.playFrame(keys.nextKeys());
        // One summary per 50 frames: 2000 frames give 40. Each takes the draw hash, which starts
        // afresh, so it covers just the 50 frames since the summary before, and a difference shows
        // in the stretch where it arises.
        if (frame % 50 == 0)
            summaries.push_back(stateSummary(host.framesPlayed(), host.gameNumber(), host.game(),
                                             host.takeDrawHash()));
    }
    return summaries;
}

TEST(HeadlessHostTest, TheSameSeedAndKeysPlayTheSameRunAndAnotherSeedDoesNot) {
    const std::vector<std::string> first = summariesOfRandomRun(8, 2000);
    EXPECT_EQ(summariesOfRandomRun(8, 2000), first);
    EXPECT_NE(summariesOfRandomRun(9, 2000), first);
}

} // namespace
