// The summary line is what the recorded runs are compared by: its fields and
// their formatting must stay put.

#include "game/Game.h"
#include "tools/replay/StateSummary.h"

#include <gtest/gtest.h>

namespace {

TEST(StateSummaryTest, AFreshGameOnTheTitle) {
    Game game;
    EXPECT_EQ(stateSummary(0, 1, game),
              "frame 0 game 1 score 0 hp 100 distance 0 zombies 0 jets 0 bonuses 0 taken 0 "
              "hydrants 3 player 160.000 120.000 camera 0 mounted -1 gameOver 0 title 1");
}

TEST(StateSummaryTest, AGameInPlayWithEveryCountSet) {
    Game game;
    game.showTitle = false;
    game.gameOver = true;
    game.score = 123;
    game.playerHp = 0;
    game.nextHydrantX = 519; // the distance truncates like the HUD's: 31
    game.zombies.resize(4);
    game.waterJets.resize(6);
    game.bonuses.resize(3);
    game.bonuses[1].taken = true;
    game.hydrants.resize(7);
    game.playerX = 1234.56789f;
    game.playerY = -0.0004f;
    game.cameraX = 987;
    game.mountedHydrant = 5;
    EXPECT_EQ(stateSummary(600, 3, game),
              "frame 600 game 3 score 123 hp 0 distance 31 zombies 4 jets 6 bonuses 3 taken 1 "
              "hydrants 7 player 1234.568 -0.000 camera 987 mounted 5 gameOver 1 title 0");
}

} // namespace
