/*
 * Checks how bonuses are dropped, picked up, announced and drawn. Most tests build a street with
 * the player at (100, 100), push bonuses into the game by hand and call collectBonuses, which
 * applies the effects, sets the message and its timer, and appends the pictures to the draw list.
 * Taken bonuses stay in game.bonuses with their flag set, so the tests can look at them by index
 * afterwards. The last test covers dropBonus, whose types come from the game's seeded random
 * state.
 */
#include "game/rules.h"
#include "tests/support/Streets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Leaves the taken flag at its default, so the bonus is still there to be picked up.
Bonus bonusAt(float x, float y, int type) {
    Bonus bonus;
    bonus.x = x;
    bonus.y = y;
    bonus.type = type;
    return bonus;
}

} // namespace

TEST(Bonuses, PickedUpOnlyStrictlyWithinEightPixels) {
    struct Case {
        float dx, dy;
        bool taken;
    };
    // Each axis is tested by itself, so the reach is a square: (7.9, 7.9) is about 11.2 pixels
    // away and still taken, while (7.9, 8) is not. Exactly 8 is out on every side.
    const Case cases[] = {
        {8, 0, false},      {-8, 0, false},       {0, 8, false},    {0, -8, false},
        {7.9f, 7.9f, true}, {-7.9f, -7.9f, true}, {7.9f, 8, false}, {0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Game game = streetWithPlayerAt(100, 100);
        game.bonuses.push_back(bonusAt(game.playerX + c.dx, game.playerY + c.dy, BonusHose));
        DrawList drawList;
        collectBonuses(game, drawList);
        EXPECT_EQ(game.bonuses[0].taken, c.taken);
        // The hose starts at 50 and one bonus adds 10, so an untouched 50 shows that nothing was
        // applied.
        EXPECT_EQ(game.hoseLength, c.taken ? 60 : 50);
        EXPECT_EQ(game.messageTimer, c.taken ? 60 : 0);
        EXPECT_EQ(drawList.size(), 1u) << "drawn, also one last time when taken";
    }
}

// Each check sees the game after two bonuses of its type, so it expects the effect applied twice,
// such as a hose of 50 + 10 + 10 = 70.
TEST(Bonuses, EveryTypeHasItsMessageAndItsEffect) {
    struct Case {
        int type;
        const char* message;
        std::function<void(const Game&)> check;
    };
    const Case cases[] = {
        {BonusHose, "enlarge your fire hose!", [](const Game& g) { EXPECT_EQ(g.hoseLength, 70); }},
        {BonusJetPower, "more water jet power!",
         [](const Game& g) { EXPECT_EQ(g.jetPower, 6.0f); }},
        {BonusSpeed, "increase your speed!",
         [](const Game& g) { EXPECT_EQ(g.playerSpeed, 1.0f + 0.2f + 0.2f); }},
        {BonusMountSpeed, "mount your hose faster!",
         [](const Game& g) { EXPECT_EQ(g.mountSpeed, 1.0f + 0.2f + 0.2f); }},
        {BonusSlowZombies, "slow down the zombies!",
         [](const Game& g) {
             // Slowing multiplies instead of subtracting, so repeated bonuses bring the speed ever
             // closer to zero without turning it negative.
             EXPECT_EQ(g.zombieSpeed, 0.25f * 0.9f * 0.9f);
             EXPECT_NEAR(g.zombieSpeed, 0.2025f, 1e-6);
         }},
        {BonusFirstAid, "the first aid is here!",
         [](const Game& g) { EXPECT_EQ(g.playerHp, 95 + 20 + 20); }},
        {BonusKillAll, "kill them all!",
         [](const Game& g) {
             ASSERT_EQ(g.zombies.size(), 2u);
             for (const Zombie& zombie : g.zombies) {
                 EXPECT_EQ(zombie.hp, 0);
                 EXPECT_EQ(zombie.deathTimer, 10) << "the dying start over";
             }
             EXPECT_EQ(g.score, 49) << "no score for these deaths";
             // The two counted are the bonuses this test pushed itself; they stay in the list
             // after being taken.
             EXPECT_EQ(g.bonuses.size(), 2u) << "and no bonus";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(std::string(bonusMessage(c.type)), c.message);
        Game game = streetWithPlayerAt(100, 100);
        game.playerHp = 95;
        game.score = 49;
        // One zombie still alive and one already dying, so the kill-all check covers both.
        game.zombies.push_back(zombieAt(300, 100, 7, 0));
        game.zombies.push_back(zombieAt(310, 100, 0, 3));
        // Taken twice, one frame after the other: no effect has a limit.
        for (int i = 0; i < 2; ++i) {
            // Offsets of 2 and -1 from the player, well within reach. The first bonus is already
            // marked taken in the second round, so only the new one acts.
            game.bonuses.push_back(bonusAt(102, 99, c.type));
            DrawList drawList;
            collectBonuses(game, drawList);
        }
        EXPECT_EQ(game.message, c.message);
        EXPECT_EQ(game.messageTimer, 60);
        c.check(game);
    }
    // Types run from 0 to 6, and a number just outside at either end gives an empty text.
    EXPECT_EQ(std::string(bonusMessage(7)), "");
    EXPECT_EQ(std::string(bonusMessage(-1)), "");
}

TEST(Bonuses, TwoWithinReachAreBothTakenAndTheLaterMessageShows) {
    Game game = streetWithPlayerAt(100, 100);
    // An older message is still showing, and the pickup has to replace both its text and its
    // remaining time.
    game.messageTimer = 12;
    game.message = "increase your speed!";
    game.bonuses.push_back(bonusAt(300, 100, BonusSpeed)); // out of reach
    game.bonuses.push_back(bonusAt(104, 100, BonusHose));
    game.bonuses.push_back(bonusAt(97, 103, BonusJetPower));
    DrawList drawList;
    collectBonuses(game, drawList);
    EXPECT_FALSE(game.bonuses[0].taken);
    EXPECT_TRUE(game.bonuses[1].taken);
    EXPECT_TRUE(game.bonuses[2].taken);
    EXPECT_EQ(game.hoseLength, 60);
    EXPECT_EQ(game.jetPower, 5.0f);
    // Bonuses are handled in list order, so the jet power bonus, pushed last, overwrites the hose
    // message, though both effects stay.
    EXPECT_EQ(game.message, "more water jet power!");
    EXPECT_EQ(game.messageTimer, 60);
    EXPECT_EQ(drawList.size(), 3u);

    // collectBonuses adds to the list it is given, so the first call's three items have to go
    // before counting again.
    drawList.clear();
    collectBonuses(game, drawList);
    EXPECT_EQ(game.hoseLength, 60) << "a taken bonus is never taken again";
    ASSERT_EQ(drawList.size(), 1u) << "nor drawn";
    EXPECT_EQ(drawList[0].u, 0.125f * BonusSpeed);
}

TEST(Bonuses, PictureByTypeAtTheGroundPoint) {
    Game game = streetWithPlayerAt(100, 100);
    game.cameraX = 40;
    // Pushed in type order and far out of reach, so drawList[type] is the picture of that type and
    // none is taken.
    for (int type = 0; type < 7; ++type)
        game.bonuses.push_back(bonusAt(200.5f + type, 150, type));
    DrawList drawList;
    collectBonuses(game, drawList);
    ASSERT_EQ(drawList.size(), 7u);
    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(type);
        const DrawItem& item = drawList[type];
        // The ground point moves by the camera and then by the anchor: type 0 gives 200.5 - 40 - 8
        // = 152.5, and y is 150 - 14 = 136.
        EXPECT_EQ(item.x, 200.5f + type - 40 - 8);
        EXPECT_EQ(item.y, 150 - 14);
        EXPECT_EQ(item.w, 16);
        EXPECT_EQ(item.h, 16);
        // Each type's picture is an eighth of the texture further along: type 6 starts at 0.75.
        EXPECT_EQ(item.u, 0.125f * type);
        EXPECT_EQ(item.v, 0.375f);
        EXPECT_EQ(item.anchorX, 8);
        EXPECT_EQ(item.anchorY, 14);
        EXPECT_FALSE(item.mirrored);
        EXPECT_FALSE(item.isPlayer);
    }
}

TEST(Bonuses, ADroppedBonusLiesUntakenWithADrawnType) {
    Game game = streetWithPlayerAt(100, 100);
    // A fixed seed makes the types repeatable. One more or one fewer draw in dropBonus would shift
    // the table below.
    seedRandom(game.random, 4);
    for (int i = 0; i < 20; ++i)
        dropBonus(game, 10.5f + i, 20);
    // Seed 4's first twenty draws, each % 7.
    const int types[20] = {0, 3, 6, 1, 0, 2, 0, 4, 6, 2, 5, 5, 2, 1, 4, 3, 2, 4, 6, 6};
    ASSERT_EQ(game.bonuses.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(game.bonuses[i].type, types[i]);
        EXPECT_EQ(game.bonuses[i].x, 10.5f + i);
        EXPECT_EQ(game.bonuses[i].y, 20);
        EXPECT_FALSE(game.bonuses[i].taken);
    }
}
