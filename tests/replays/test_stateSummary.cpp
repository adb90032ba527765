// The summary line is what the recorded runs are compared by: its fields and
// their formatting must stay put.

#include "game/Game.h"
#include "headless/StateHash.h"
#include "tools/replay/StateSummary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string sixteenHexDigits(std::uint64_t value) {
    // Sixteen digits and the terminating zero. The format pads with zeros on the left, so 0xab
    // becomes 00000000000000ab and the width of the line never depends on the value.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

TEST(StateSummaryTest, AFreshGameOnTheTitle) {
    Game game;
    // Only the state digits are computed, so a change to the state hash leaves this test alone
    // while a moved or renamed field breaks it.
    EXPECT_EQ(stateSummary(0, 1, game, 0xab),
              "frame 0 game 1 score 0 hp 100 distance 0 zombies 0 jets 0 bonuses 0 taken 0 "
              "hydrants 3 player 160.000 120.000 camera 0 mounted -1 gameOver 0 title 1 state " +
                  sixteenHexDigits(hashGameState(game, zombieClock)) + " draws 00000000000000ab");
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
    // A taken bonus still counts among the three: the line says bonuses 3 taken 1.
    game.bonuses[1].taken = true;
    game.hydrants.resize(7);
    game.playerX = 1234.56789f;
    // Rounded to three decimals this prints as -0.000, keeping its sign, while 1234.56789 becomes
    // 1234.568.
    game.playerY = -0.0004f;
    game.cameraX = 987;
    game.mountedHydrant = 5;
    EXPECT_EQ(stateSummary(600, 3, game, 0xfedcba9876543210ull),
              "frame 600 game 3 score 123 hp 0 distance 31 zombies 4 jets 6 bonuses 3 taken 1 "
              "hydrants 7 player 1234.568 -0.000 camera 987 mounted 5 gameOver 1 title 0 state " +
                  sixteenHexDigits(hashGameState(game, zombieClock)) + " draws fedcba9876543210");
}

TEST(StateSummaryTest, TheStateHashFollowsTheProgramsZombieClock) {
    Game game;
    // stateSummary reads the clock from the global, so the test has to change that and put it back
    // for the tests after it.
    const int savedClock = zombieClock;
    zombieClock = 3;
    const std::string atThree = stateSummary(0, 1, game, 0);
    zombieClock = 4;
    const std::string atFour = stateSummary(0, 1, game, 0);
    zombieClock = savedClock;
    EXPECT_NE(atThree, atFour);
}

} // namespace
