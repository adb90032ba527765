// The soak's checks: every invariant of a game reports its breach, legal
// states at the bounds pass, and a short seeded soak passes and replays exactly.

#include "game/Game.h"
#include "soak/gameInvariants.h"
#include "soak/soakRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

namespace {

// A game in play with k spawned hydrants, the player well inside the playfield.
Game gameInPlay(int spawnedHydrants = 0) {
    Game game;
    game.showTitle = false;
    for (int k = 0; k < spawnedHydrants; ++k)
        game.hydrants.push_back({float(400 + 100 * k), 100, 0, 1000});
    game.nextHydrantX = 200 + 100 * spawnedHydrants;
    return game;
}

struct InvariantCase {
    const char* name;
    std::function<void(Game&, InvariantHistory&)> change;
    const char* expected; // part of the report, "" when the state is legal
};

class InvariantTest : public testing::TestWithParam<InvariantCase> {};

TEST_P(InvariantTest, ReportsOnlyBrokenInvariants) {
    Game game = gameInPlay(2);
    InvariantHistory history;
    history.remember(game);
    GetParam().change(game, history);
    const std::string broken = brokenInvariant(game, history);
    if (*GetParam().expected == '\0')
        EXPECT_EQ(broken, "");
    else
        EXPECT_NE(broken.find(GetParam().expected), std::string::npos) << broken;
}

const float notANumber = std::numeric_limits<float>::quiet_NaN();

const InvariantCase invariantCases[] = {
    {"LegalGame", [](Game&, InvariantHistory&) {}, ""},
    {"LastHydrantMounted", [](Game& g, InvariantHistory&) { g.mountedHydrant = 4; }, ""},
    {"MountedPastTheList", [](Game& g, InvariantHistory&) { g.mountedHydrant = 5; },
     "mountedHydrant 5 with 5 hydrants"},
    {"MountedBelowMinusOne", [](Game& g, InvariantHistory&) { g.mountedHydrant = -2; },
     "mountedHydrant -2"},
    {"HydrantWithoutTriggerMove",
     [](Game& g, InvariantHistory&) {
         g.hydrants.push_back({700, 100, 0, 1000});
     },
     "6 hydrants with nextHydrantX 400"},
    {"TriggerMovedWithoutHydrant", [](Game& g, InvariantHistory&) { g.nextHydrantX = 500; },
     "5 hydrants with nextHydrantX 500"},
    {"HydrantRemoved",
     [](Game& g, InvariantHistory&) {
         g.hydrants.pop_back();
         g.nextHydrantX = 300;
     },
     "hydrants fell from 5 to 4"},
    {"PlayerAtTopOfBand", [](Game& g, InvariantHistory&) { g.playerY = 40; }, ""},
    {"PlayerAtBottomOfBand", [](Game& g, InvariantHistory&) { g.playerY = 220; }, ""},
    {"PlayerAboveBand", [](Game& g, InvariantHistory&) { g.playerY = 39.99f; }, "playerY"},
    {"PlayerBelowBand", [](Game& g, InvariantHistory&) { g.playerY = 220.01f; }, "playerY"},
    {"PlayerYNotANumber", [](Game& g, InvariantHistory&) { g.playerY = notANumber; }, "playerY"},
    {"PlayerAtLeftEdge",
     [](Game& g, InvariantHistory&) {
         g.cameraX = 50;
         g.playerX = 54;
     },
     ""},
    {"PlayerPastLeftEdge",
     [](Game& g, InvariantHistory&) {
         g.cameraX = 50;
         g.playerX = 53.9f;
     },
     "playerX 53.9 left of cameraX 50"},
    {"PlayerXNotANumber", [](Game& g, InvariantHistory&) { g.playerX = notANumber; }, "playerX"},
    {"CameraWentBack",
     [](Game& g, InvariantHistory& h) {
         h.cameraX = 10;
         g.cameraX = 9;
     },
     "cameraX went back from 10 to 9"},
    {"GameOverCleared", [](Game&, InvariantHistory& h) { h.gameOver = true; },
     "gameOver was cleared"},
    {"GameOverKept",
     [](Game& g, InvariantHistory& h) {
         h.gameOver = true;
         g.gameOver = true;
     },
     ""},
    {"DyingZombieStays",
     [](Game& g, InvariantHistory&) {
         g.zombies.push_back({300, 100, 0, 0, 1});
     },
     ""},
    {"FinishedZombieLeft",
     [](Game& g, InvariantHistory&) {
         g.zombies.push_back({300, 100, 0, 10, 0});
         g.zombies.push_back({310, 100, 0, 0, 0});
     },
     "zombie 1 left in the list"},
    {"ZombieJustInsideRemovalLine",
     [](Game& g, InvariantHistory&) {
         g.cameraX = 50;
         g.playerX = 100;
         g.zombies.push_back({-49.99f, 100, 0, 10, 0});
     },
     ""},
    {"ZombieOnRemovalLine",
     [](Game& g, InvariantHistory&) {
         g.cameraX = 50;
         g.playerX = 100;
         g.zombies.push_back({-50, 100, 0, 10, 0});
     },
     "zombie 0 left in the list at x -50"},
    {"ZombieNotANumber",
     [](Game& g, InvariantHistory&) {
         g.zombies.push_back({300, notANumber, 0, 10, 0});
     },
     "zombie's position is not finite"},
    {"JetHeightInfinite",
     [](Game& g, InvariantHistory&) {
         WaterJet jet;
         jet.height = std::numeric_limits<float>::infinity();
         g.waterJets.push_back(jet);
     },
     "water jet's position is not finite"},
    {"BonusNotANumber",
     [](Game& g, InvariantHistory&) {
         g.bonuses.push_back({notANumber, 0, 0, false});
     },
     "bonus's position is not finite"},
};

INSTANTIATE_TEST_SUITE_P(Soak, InvariantTest, testing::ValuesIn(invariantCases),
                         [](const testing::TestParamInfo<InvariantCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SoakRun, ShortSeededRunPassesThroughRestartsAndChecksTheHeap) {
    SoakOptions options;
    options.frames = 20000;
    options.reportEvery = 5000;
    options.seed = 7;
    std::ostringstream report;
    const SoakFigures figures = runSoak(options, report);
    EXPECT_EQ(figures.failure, "");
    EXPECT_EQ(figures.frames, 20000);
    EXPECT_GT(figures.games, 1) << "the run should reach a game over and restart";
    EXPECT_GT(figures.mountedFrames, 0) << "the random player should mount the hose";
    EXPECT_TRUE(figures.heapChecked);
    EXPECT_NE(report.str().find("soak: frame 20000: game "), std::string::npos) << report.str();
}

TEST(SoakRun, ASeedReplaysExactly) {
    SoakOptions options;
    options.frames = 6000;
    options.reportEvery = 6000;
    std::ostringstream report;
    const SoakFigures first = runSoak(options, report);
    const SoakFigures second = runSoak(options, report);
    EXPECT_EQ(first.games, second.games);
    EXPECT_EQ(first.playFrames, second.playFrames);
    EXPECT_EQ(first.mountedFrames, second.mountedFrames);
    EXPECT_EQ(first.mostZombies, second.mostZombies);
    EXPECT_EQ(first.bestScore, second.bestScore);
}

} // namespace
