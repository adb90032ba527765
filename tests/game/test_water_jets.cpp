/*
 * Checks a water jet's life through four calls: fireWaterJets builds pressure, takes water and
 * appends jets, moveWaterJets flies and draws them, hitZombies pushes and hurts, and
 * removeFallenJets clears the fallen ones. The tests run these steps on small hand-built streets,
 * often with one jet and one zombie, so that a failure points at one step. Where random numbers
 * decide the result the generator is seeded first, and pinned draws fix how many are taken and in
 * which order. Many box and height cases sit right at a limit, because the comparisons there are
 * strict.
 */
#include "game/rules.h"
#include "tests/support/InstalledEngines.h"
#include "tests/support/Streets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The player at (100, 100) with the hose on a hydrant just below him.
Game mountedStreet() {
    Game game;
    game.hydrants = {{100, 130, 0, 1000}};
    game.mountedHydrant = 0;
    game.playerX = 100;
    game.playerY = 100;
    return game;
}

// vy and vz keep the defaults of WaterJet. A gravityDelay of 10 keeps the height constant for the
// first ten moves, and is the same value fireWaterJets gives a new jet.
WaterJet levelJet(float x, float y, float vx, float height = 4) {
    WaterJet jet;
    jet.x = x;
    jet.y = y;
    jet.vx = vx;
    jet.height = height;
    jet.gravityDelay = 10;
    return jet;
}

// One frame of firing with S held or not; returns the number of jets it appended.
std::size_t fireFrame(Game& game, InstalledEngines& engines, bool holdS) {
    // Input advances before firing, so the key counts in this same frame: the first frame with S
    // already raises the pressure to 0.5 and fires.
    engines.input.step(holdS ? HeldKeys{ie::KeyS} : HeldKeys{});
    const std::size_t before = game.waterJets.size();
    fireWaterJets(game);
    return game.waterJets.size() - before;
}

} // namespace

TEST(WaterJets, PressureClimbsByHalvesToJetPowerAndFallsAfterRelease) {
    struct Case {
        float jetPower;
        int framesToFull;
    };
    for (const Case c : {Case{4, 8}, Case{5, 10}}) {
        SCOPED_TRACE(c.jetPower);
        Game game = mountedStreet();
        InstalledEngines engines(&game);
        seedRandom(game.random, 1);
        game.jetPower = c.jetPower;
        // Three frames beyond full pressure show that it stays at jetPower while the water goes on
        // falling, from 992 after frame 8 to 989 after frame 11 for power 4.
        for (int frame = 1; frame <= c.framesToFull + 3; ++frame) {
            SCOPED_TRACE(frame);
            EXPECT_EQ(fireFrame(game, engines, true), 2u);
            const float expected = frame < c.framesToFull ? 0.5f * frame : c.jetPower;
            EXPECT_EQ(game.jetPressure, expected);
            EXPECT_EQ(game.hydrants[0].water, 1000 - frame) << "one unit per frame, not per jet";
        }
        // Let go: jets still leave while the pressure falls to zero.
        const int waterLeft = game.hydrants[0].water;
        const int fallingFrames = static_cast<int>(c.jetPower / 0.5f);
        // The pressure falls before it is decided whether jets leave: for power 4, frame 7 leaves
        // 0.5 and still fires two, frame 8 leaves 0 and fires none. The two extra frames show that
        // it does not go below zero.
        for (int frame = 1; frame <= fallingFrames + 2; ++frame) {
            SCOPED_TRACE(frame);
            const std::size_t fired = fireFrame(game, engines, false);
            const float expected = frame < fallingFrames ? c.jetPower - 0.5f * frame : 0.0f;
            EXPECT_EQ(game.jetPressure, expected);
            EXPECT_EQ(fired, expected > 0 ? 2u : 0u);
        }
        EXPECT_EQ(game.hydrants[0].water, waterLeft);
    }
}

TEST(WaterJets, NoChargingWithoutWaterAfterTheGameOrWithoutAHose) {
    struct Case {
        const char* name;
        int water;
        bool gameOver;
        int mountedHydrant;
        float pressureAfter; // from 2.0 with S held
        int waterAfter;
    };
    // From 2.0, one frame of charging gives 2.5 and one of falling gives 1.5. Water is checked
    // before it is taken, so the last unit still charges. A dry hydrant or a finished game still
    // lets two jets out, since pressure is left; without a hose neither pressure nor water changes
    // and nothing leaves.
    const Case cases[] = {
        {"last unit of water", 1, false, 0, 2.5f, 0},
        {"dry hydrant", 0, false, 0, 1.5f, 0},
        {"game over", 500, true, 0, 1.5f, 500},
        {"no hose: the pressure waits", 500, false, -1, 2.0f, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game = mountedStreet();
        InstalledEngines engines(&game);
        seedRandom(game.random, 1);
        game.hydrants[0].water = c.water;
        game.gameOver = c.gameOver;
        game.mountedHydrant = c.mountedHydrant;
        game.jetPressure = 2.0f;
        const std::size_t fired = fireFrame(game, engines, true);
        EXPECT_EQ(game.jetPressure, c.pressureAfter);
        EXPECT_EQ(game.hydrants[0].water, c.waterAfter);
        EXPECT_EQ(fired, c.mountedHydrant == -1 ? 0u : 2u);
    }
}

TEST(WaterJets, TwoJetsLeaveInTheFacingDirectionWithTheirDrawnSpeeds) {
    for (int facingLeft : {0, 1}) {
        SCOPED_TRACE(facingLeft);
        Game game = mountedStreet();
        InstalledEngines engines(&game);
        game.facingLeft = facingLeft;
        game.jetPressure = 3.0f; // charging makes it 3.5
        seedRandom(game.random, 77);
        fireFrame(game, engines, true);

        // Seed 77's first four draws % 11 are 8, 6, 2, 0: each jet draws its
        // speed along the street, then across it.
        const float sign = facingLeft ? -1.0f : 1.0f;
        struct Expected {
            float offset;
            int alongDraw, acrossDraw;
        };
        const Expected expected[2] = {{4, 8, 6}, {8, 2, 0}};
        ASSERT_EQ(game.waterJets.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const WaterJet& jet = game.waterJets[i];
            EXPECT_EQ(jet.x, 100 + sign * expected[i].offset);
            EXPECT_EQ(jet.y, 96);
            EXPECT_EQ(jet.height, 4);
            // For the first jet facing right this is (95 + 8) * 3.5 / 100 = 3.605, so a jet flies
            // at 95 to 105 percent of the pressure. The values are compared exactly, so regrouping
            // the product can change the last bit and fail the test.
            EXPECT_EQ(jet.vx, static_cast<float>(95 + expected[i].alongDraw) * (sign * 3.5f) / 100);
            EXPECT_EQ(jet.vy, static_cast<float>(expected[i].acrossDraw) / 100);
            EXPECT_EQ(jet.vz, 0);
            EXPECT_EQ(jet.gravityDelay, 10);
            EXPECT_EQ(jet.vx < 0, facingLeft == 1);
        }
        EXPECT_EQ(drawRandom(game.random), 1927109293) << "four draws per frame of firing";
    }
}

TEST(WaterJets, AJetFliesTenMovesLevelFallsTenAndSplashesOnTheTwentieth) {
    Game game = streetWithPlayerAt(1000, 1000);
    game.cameraX = 30;
    game.waterJets.push_back(levelJet(50, 60, 2.0f));
    game.waterJets[0].vy = 0.05f;
    // After ten level moves the fall per move grows by 0.08: 4 - 0.08 = 3.92, then 3.92 - 0.16 =
    // 3.76, up to a last fall of 0.8 from 0.4 to -0.4.
    const float heights[20] = {4,     4,     4,     4,    4,    4,     4,     4,     4,    4,
                               3.92f, 3.76f, 3.52f, 3.2f, 2.8f, 2.32f, 1.76f, 1.12f, 0.4f, -0.4f};
    seedRandom(game.random, 12);
    std::vector<int> flicker;
    for (int move = 1; move <= 20; ++move) {
        SCOPED_TRACE(move);
        DrawList drawList;
        moveWaterJets(game, drawList);
        const WaterJet& jet = game.waterJets[0];
        EXPECT_NEAR(jet.height, heights[move - 1], 1e-5);
        EXPECT_FLOAT_EQ(jet.x, 50 + 2.0f * move);
        ASSERT_EQ(drawList.size(), 1u);
        const DrawItem& item = drawList[0];
        flicker.push_back(item.u == 0.25f || item.u == 0.375f ? 0 : 1);
        EXPECT_EQ(item.x, jet.x - 30 - 4);
        EXPECT_EQ(item.w, 8);
        EXPECT_EQ(item.anchorX, 4);
        EXPECT_EQ(item.anchorY, 6);
        EXPECT_EQ(item.v, 0.0625f);
        if (move < 20) {
            // The drop: its bottom stays 4 pixels below the ground point.
            EXPECT_EQ(item.y, jet.y - jet.height);
            EXPECT_EQ(item.h, jet.height + 4);
            EXPECT_TRUE(item.u == 0.25f || item.u == 0.3125f);
        } else {
            EXPECT_EQ(item.y, jet.y - 4);
            EXPECT_EQ(item.h, 8);
            EXPECT_TRUE(item.u == 0.375f || item.u == 0.4375f) << "a splash";
        }
        // Has to follow the checks above, because jet refers to an element of the vector and
        // removal after the twentieth move destroys it.
        removeFallenJets(game);
        ASSERT_EQ(game.waterJets.size(), move < 20 ? 1u : 0u);
    }
    // One draw per picture: seed 12's first twenty draws, each & 1.
    EXPECT_EQ(flicker,
              (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0}));
}

TEST(WaterJets, RemovalKeepsTheOrderOfTheJetsAboveTheLimit) {
    Game game = streetWithPlayerAt(1000, 1000);
    for (float height : {0.0f, -0.1f, -0.09f, 2.0f, -0.4f})
        game.waterJets.push_back(levelJet(0, 0, 1, height));
    removeFallenJets(game);
    ASSERT_EQ(game.waterJets.size(), 3u);
    EXPECT_EQ(game.waterJets[0].height, 0.0f);
    EXPECT_EQ(game.waterJets[1].height, -0.09f);
    EXPECT_EQ(game.waterJets[2].height, 2.0f);
}

TEST(WaterJets, HitsOnlyStrictlyInsideTheBoxAndAboveHeightOne) {
    struct Case {
        float dx, dy, height;
        bool hits;
    };
    // The box reaches 8 pixels each way and a distance of exactly 8 misses, as does a height of
    // exactly 1. A hit moves the zombie by half the jet's vx, here 1.5 for 3.
    const Case cases[] = {
        {0, 0, 4, true},   {7.99f, 0, 4, true}, {-7.99f, 7.99f, 4, true},
        {8, 0, 4, false},  {-8, 0, 4, false},   {0, 8, 4, false},
        {0, -8, 4, false}, {0, 0, 1, false},    {0, 0, 1.01f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << " at " << c.height);
        Game game = streetWithPlayerAt(1000, 1000);
        game.zombies.push_back(zombieAt(200 + c.dx, 100 + c.dy));
        game.waterJets.push_back(levelJet(200, 100, 3.0f, c.height));
        hitZombies(game);
        EXPECT_EQ(game.zombies[0].hp, c.hits ? 9 : 10);
        EXPECT_EQ(game.zombies[0].x, 200 + c.dx + (c.hits ? 1.5f : 0.0f));
    }
}

TEST(WaterJets, EachOverlappingJetPushesAndHurtsAndALaterOneSeesThePush) {
    Game game = streetWithPlayerAt(1000, 1000);
    game.zombies.push_back(zombieAt(200, 100));
    game.waterJets.push_back(levelJet(195, 100, 4.0f));    // pushes it to 202
    game.waterJets.push_back(levelJet(195, 100, 4.0f));    // 7 away now: pushes it to 204
    game.waterJets.push_back(levelJet(196.5f, 100, 4.0f)); // 7.5 away: pushes it to 206
    game.waterJets.push_back(levelJet(198, 100, 4.0f));    // 8 away: misses
    hitZombies(game);
    EXPECT_EQ(game.zombies[0].x, 206);
    EXPECT_EQ(game.zombies[0].hp, 7);
    EXPECT_EQ(game.waterJets.size(), 4u) << "jets are not used up";
}

TEST(WaterJets, ARefusedKnockBackStillHurts) {
    Game game = streetWithPlayerAt(1000, 1000);
    // 200 + 2 leaves 8 pixels to the hydrant at 210, and a distance of exactly 8 already counts as
    // occupied. The zombie's present place, 10 away, is free.
    game.hydrants.push_back({210, 100, 0, 1000}); // the push to 202 would enter its box
    game.zombies.push_back(zombieAt(200, 100));
    game.waterJets.push_back(levelJet(198, 100, 4.0f));
    hitZombies(game);
    EXPECT_EQ(game.zombies[0].x, 200);
    EXPECT_EQ(game.zombies[0].hp, 9);
}

TEST(WaterJets, KillsScoreAndEveryFiftiethDropsABonusWhereTheZombieWasPushed) {
    struct Case {
        int scoreBefore;
        int hp;
        int scoreAfter;
        bool drops;
    };
    // The score is tested after the kill is added: 49 becomes 50 and drops, 50 becomes 51 and does
    // not. With hp 2 the hit is no kill, and with hp 0 the score of 49 stays, so neither drops
    // anything.
    const Case cases[] = {
        {49, 1, 50, true},  {99, 1, 100, true}, {50, 1, 51, false},
        {12, 2, 12, false}, {49, 0, 49, false}, // a dying zombie is pushed but cannot die again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scoreBefore << " hp " << c.hp);
        Game game = streetWithPlayerAt(1000, 1000);
        game.score = c.scoreBefore;
        game.zombies.push_back(zombieAt(200, 100, c.hp));
        game.zombies[0].deathTimer = c.hp == 0 ? 4 : 0;
        game.waterJets.push_back(levelJet(198, 100, -3.0f));
        seedRandom(game.random, 31);
        hitZombies(game);
        const Zombie& zombie = game.zombies[0];
        EXPECT_EQ(zombie.x, 198.5f) << "pushed along the jet's flight";
        EXPECT_EQ(game.score, c.scoreAfter);
        EXPECT_EQ(zombie.hp, c.hp > 0 ? c.hp - 1 : 0);
        const bool killed = c.hp == 1;
        // A kill starts the timer at 10; a hit on a zombie already dying must not restart it, so
        // its 4 stays.
        EXPECT_EQ(zombie.deathTimer, killed ? 10 : (c.hp == 0 ? 4 : 0));
        ASSERT_EQ(game.bonuses.size(), c.drops ? 1u : 0u);
        if (c.drops) {
            EXPECT_EQ(game.bonuses[0].type, 6) << "seed 31's first draw % 7";
            EXPECT_EQ(game.bonuses[0].x, 198.5f);
            EXPECT_EQ(game.bonuses[0].y, 100);
            EXPECT_FALSE(game.bonuses[0].taken);
        }
    }
}
