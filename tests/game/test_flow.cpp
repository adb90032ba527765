/*
 * Checks the state a default-constructed Game starts in: three hydrants with full water and no
 * mount progress, empty lists, the title showing and no hose mounted.
 */
#include "game/engines.h"
#include "game/rules.h"
#include "headless/RecordingGraphicEngine.h"
#include "headless/ScriptedInputEngine.h"

#include <gtest/gtest.h>

TEST(GameState, FreshGameHasThreeFullHydrantsAndShowsTheTitle) {
    Game game;
    // Asserted rather than expected, because the loop below indexes three hydrants.
    ASSERT_EQ(game.hydrants.size(), 3u);
    const float expected[3][2] = {{100, 100}, {200, 200}, {320, 80}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game.hydrants[i].x, expected[i][0]);
        EXPECT_EQ(game.hydrants[i].y, expected[i][1]);
        EXPECT_EQ(game.hydrants[i].water, 1000);
        EXPECT_EQ(game.hydrants[i].mountProgress, 0.0f);
    }
    EXPECT_TRUE(game.zombies.empty());
    EXPECT_TRUE(game.waterJets.empty());
    EXPECT_TRUE(game.bonuses.empty());
    EXPECT_TRUE(game.showTitle);
    EXPECT_EQ(game.mountedHydrant, -1);
}
