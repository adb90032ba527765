/*
 * Checks what updateZombies does to a zombie in one frame, from contact and chase step to walk or
 * death counter and draw item, and which ones removeDeadZombies takes out afterwards. The streets
 * hold a player and a few hand-placed zombies; the generator is seeded because a walking zombie
 * draws a wobble in x and then in y. Expected steps are computed here again from the known wobble,
 * and copies of one Game compare a free step with a blocked one. A dying zombie needs both
 * functions, since the timer that one counts down decides when the other removes it.
 */
#include "game/rules.h"
#include "tests/support/Streets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The chase step towards the player at (toX, toY) for a drawn wobble.
void chaseStepFor(float toX, float toY, const Zombie& zombie, int wobbleX, int wobbleY, float speed,
                  float& stepX, float& stepY) {
    // The step has the length speed whatever the distance. For an offset of (0, 180) and a wobble
    // of (-18, -18) the direction is (-18, 162), about 163 long, so stepY is about 0.99 of the
    // speed. A direction of length zero would divide by zero, so callers must leave that case out.
    const float gx = (toX - zombie.x) + static_cast<float>(wobbleX);
    const float gy = (toY - zombie.y) + static_cast<float>(wobbleY);
    const float length = std::sqrt(gx * gx + gy * gy);
    stepX = speed * gx / length;
    stepY = speed * gy / length;
}

} // namespace

TEST(Zombies, ContactHurtsOnlyStrictlyInsideTheBox) {
    struct Case {
        float dx, dy;
        bool hurts;
    };
    // The box reaches 10 pixels in x and 6 in y, both limits excluded; (9.99, 6) shows that being
    // inside on one axis is not enough.
    const Case cases[] = {
        {10, 0, false},       {-10, 0, false},   {0, 6, false},    {0, -6, false},
        {9.99f, 0, true},     {-9.99f, 0, true}, {0, 5.99f, true}, {0, -5.99f, true},
        {9.99f, 5.99f, true}, {9.99f, 6, false}, {0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Game game = streetWithPlayerAt(100, 100);
        seedRandom(game.random, 1);
        game.zombies.push_back(zombieAt(game.playerX + c.dx, game.playerY + c.dy));
        DrawList drawList;
        updateZombies(game, drawList);
        EXPECT_EQ(game.playerHp, c.hurts ? 99 : 100);
        EXPECT_FALSE(game.gameOver);
    }
}

TEST(Zombies, EveryTouchingZombieCostsAHitPointUntilTheGameIsOver) {
    Game game = streetWithPlayerAt(100, 100);
    seedRandom(game.random, 1);
    game.playerHp = 2;
    game.zombies.push_back(zombieAt(103, 100));
    game.zombies.push_back(zombieAt(97, 102));
    game.zombies.push_back(zombieAt(100, 96));
    DrawList drawList;
    updateZombies(game, drawList);
    EXPECT_EQ(game.playerHp, 0);
    EXPECT_TRUE(game.gameOver);
    EXPECT_EQ(drawList.size(), 3u) << "the zombies go on after the game is over";

    updateZombies(game, drawList);
    EXPECT_EQ(game.playerHp, 0) << "never below zero";
    EXPECT_TRUE(game.gameOver);
}

TEST(Zombies, ADyingZombieStillHurtsButNoLongerWalks) {
    Game game = streetWithPlayerAt(100, 100);
    seedRandom(game.random, 1);
    game.zombies.push_back(zombieAt(105, 103, 0, 8));
    DrawList drawList;
    updateZombies(game, drawList);
    EXPECT_EQ(game.playerHp, 99);
    EXPECT_EQ(game.zombies[0].x, 105);
    EXPECT_EQ(game.zombies[0].y, 103);
    EXPECT_EQ(game.zombies[0].deathTimer, 7);
}

TEST(Zombies, AFreeStepFollowsTheWobbleAndABlockedOneIsNotTakenAtAll) {
    // Each seed's first two draws, taken % 101 - 50: the x wobble, then the y wobble.
    struct Case {
        unsigned seed;
        int wobbleX, wobbleY;
    };
    const Case cases[] = {{1, -18, -18}, {2, 31, -43}, {3, 11, -8},
                          {4, 28, -20},  {5, 26, 8},   {6, -37, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        // The player far below, so that the step always goes down whatever the wobble.
        Game game = streetWithPlayerAt(100, 100);
        // The zombie is 180 pixels above the player and the wobble lies in -50 to 50, so at least
        // 130 pixels downwards remain.
        game.playerY = 200;
        game.zombies.push_back(zombieAt(100, 20));
        seedRandom(game.random, c.seed);
        float stepX = 0, stepY = 0;
        chaseStepFor(100, 200, game.zombies[0], c.wobbleX, c.wobbleY, game.zombieSpeed, stepX,
                     stepY);
        ASSERT_GT(stepY, 0);

        // Copied before any update, generator included, so that free and blocked draw the same
        // wobble.
        Game free = game;
        DrawList drawList;
        updateZombies(free, drawList);
        EXPECT_EQ(free.zombies[0].x, 100 + stepX);
        EXPECT_EQ(free.zombies[0].y, 20 + stepY);

        // A hydrant at the corner of the target's box, on the side the step leans to:
        // each axis alone would be free, the diagonal is not.
        const float targetX = 100 + stepX;
        const float targetY = 20 + stepY;
        Game blocked = game;
        // The hydrant is exactly 8 and 4 pixels from the target, which still counts as occupied.
        // Without stepX the distance in x is above 8, without stepY that in y is above 4, so a
        // zombie that slid along one axis would move and fail the test.
        blocked.hydrants.push_back({targetX + (stepX < 0 ? -8.0f : 8.0f), targetY + 4, 0, 1000});
        ASSERT_FALSE(isPlaceFree(blocked, 100, 20, stepX, stepY));
        ASSERT_TRUE(isPlaceFree(blocked, 100, 20, stepX, 0));
        ASSERT_TRUE(isPlaceFree(blocked, 100, 20, 0, stepY));
        updateZombies(blocked, drawList);
        EXPECT_EQ(blocked.zombies[0].x, 100);
        EXPECT_EQ(blocked.zombies[0].y, 20);
    }
}

TEST(Zombies, AWobbleThatCancelsTheDistanceStepsStraightDown) {
    // A zombie 20 pixels right of the player on his line, and seed 1266, whose
    // first two draws give the wobble (20, 0): the direction is of length zero.
    Game game = streetWithPlayerAt(100, 100);
    game.zombies.push_back(zombieAt(120, 100));
    seedRandom(game.random, 1266);
    DrawList drawList;
    updateZombies(game, drawList);
    EXPECT_EQ(game.zombies[0].x, 120);
    // A plain division by the length would give NaN here for both coordinates; the expected
    // fallback is a full step of zombieSpeed towards larger y.
    EXPECT_EQ(game.zombies[0].y, 100 + game.zombieSpeed);
}

TEST(Zombies, WalkingPicturesAlternateEveryEightFramesAndFaceThePlayer) {
    struct Case {
        float x;
        int cameraX;
        bool mirrored;
    };
    // The third case tells street from screen coordinates: at 260 with the camera at 200 the
    // zombie appears at 60, less than the player's 100, yet it is not mirrored, because on the
    // street it stands to the right of him.
    const Case cases[] = {{60, 0, true}, {140, 0, false}, {260, 200, false}, {99.5f, 50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Game game = streetWithPlayerAt(100, 100);
        game.cameraX = c.cameraX;
        game.zombieSpeed = 0; // keep it in place to check the geometry
        game.zombies.push_back(zombieAt(c.x, 150));
        seedRandom(game.random, 1);
        for (int frame = 0; frame < 32; ++frame) {
            DrawList drawList;
            updateZombies(game, drawList);
            // The counter runs down and wraps from 0 to 15. Values 15 to 12 show the first
            // picture, 11 to 4 the second and 3 to 0 the first again, which joins with the next 15
            // to 12 into eight frames.
            const int counter = 15 - frame % 16;
            ASSERT_EQ(game.zombies[0].animCounter, counter);
            ASSERT_EQ(drawList.size(), 1u);
            const DrawItem& item = drawList[0];
            const bool second = counter >= 4 && counter <= 11;
            EXPECT_EQ(item.u, second ? 0.625f : 0.5f) << "counter " << counter;
            EXPECT_EQ(item.v, 0.25f);
            EXPECT_EQ(item.x, c.x - c.cameraX - 8);
            EXPECT_EQ(item.y, 150 - 14);
            EXPECT_EQ(item.w, 16);
            EXPECT_EQ(item.h, 16);
            EXPECT_EQ(item.anchorX, 8);
            EXPECT_EQ(item.anchorY, 14);
            EXPECT_EQ(item.mirrored, c.mirrored);
            EXPECT_FALSE(item.isPlayer);
        }
    }
}

TEST(Zombies, ADeathShowsTwoPicturesThenTheZombieIsRemoved) {
    Game game = streetWithPlayerAt(100, 100);
    seedRandom(game.random, 1);
    game.zombies.push_back(zombieAt(250, 200, 0, 10)); // killed in the frame before
    game.zombies.push_back(zombieAt(20, 200));
    removeDeadZombies(game);
    ASSERT_EQ(game.zombies.size(), 2u);
    for (int frame = 1; frame <= 10; ++frame) {
        SCOPED_TRACE(frame);
        DrawList drawList;
        updateZombies(game, drawList);
        removeDeadZombies(game);
        // The timer is 9 to 6 after frames 1 to 4 and 5 to 1 after frames 5 to 9; in frame 10 it
        // reaches 0, so the zombie is neither drawn nor kept.
        if (frame <= 4) {
            ASSERT_EQ(drawList.size(), 2u);
            EXPECT_EQ(drawList[0].u, 0.75f);
        } else if (frame <= 9) {
            ASSERT_EQ(drawList.size(), 2u);
            EXPECT_EQ(drawList[0].u, 0.875f);
        } else {
            EXPECT_EQ(drawList.size(), 1u) << "no picture in the last frame";
            ASSERT_EQ(game.zombies.size(), 1u);
            EXPECT_EQ(game.zombies[0].hp, 10) << "the living one stays";
            continue;
        }
        ASSERT_EQ(game.zombies.size(), 2u);
        EXPECT_EQ(game.zombies[0].deathTimer, 10 - frame);
        EXPECT_EQ(game.zombies[0].x, 250) << "the dying do not walk";
    }
}

TEST(Zombies, RemovalKeepsTheOrderAndDropsTheFinishedAndTheLeftBehind) {
    Game game = streetWithPlayerAt(100, 100);
    game.cameraX = 250;
    // The y values serve as labels to tell the survivors apart. With the camera at 250 the limit
    // is x 150, itself removed. A finished zombie needs both an hp of 0 or less and a timer of 0;
    // the timer alone does not remove the one at 402.
    game.zombies = {
        zombieAt(150, 100),        // exactly 100 behind the left edge: gone
        zombieAt(150.5f, 101),     // half a pixel less: stays
        zombieAt(400, 102, 0, 0),  // finished: gone
        zombieAt(401, 103, 0, 1),  // dying: stays
        zombieAt(120, 104, 0, 5),  // dying but left behind: gone
        zombieAt(402, 105, 1, 0),  // alive: stays
        zombieAt(403, 106, -1, 0), // below zero counts as finished
    };
    removeDeadZombies(game);
    ASSERT_EQ(game.zombies.size(), 3u);
    EXPECT_EQ(game.zombies[0].y, 101);
    EXPECT_EQ(game.zombies[1].y, 103);
    EXPECT_EQ(game.zombies[2].y, 105);
}
