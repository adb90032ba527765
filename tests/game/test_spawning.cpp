/*
 * Checks when and where hydrants and zombies enter the street, by seeding a Game's generator,
 * calling a spawning function and comparing the state it leaves. Expected spots and some following
 * raw draws are pinned numbers, so a rule that draws once more, once less or in another order
 * fails even if its result looks plausible. Two tests share a grid of hydrants that leaves no
 * legal spot, to show that the retries end. zombieClock lives outside Game, so a test that counts
 * with it sets it to zero first.
 */
#include "game/rules.h"
#include "tests/support/InstalledEngines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The view is 320 by 240 pixels: with cameraX 0, x 319 is still visible and 320 is outside. The
// camera shifts x alone.
bool isOutsideVisibleArea(const Game& game, const Zombie& zombie) {
    const float left = static_cast<float>(game.cameraX);
    return zombie.x < left || zombie.x > left + 319 || zombie.y < 0 || zombie.y > 239;
}

// Hydrants at half-pixel points, 16 apart in x and 8 in y, so that every whole
// pixel of the four strips lies in some hydrant's box and none exactly on one.
void fillStripsWithHydrants(Game& game) {
    game.hydrants.clear();
    // With cameraX 40 the columns run from -64.5 to 463.5 and the rows from -36.5 to 275.5. That
    // overshoots the spots a zombie can draw, -55 to 455 and -30 to 270, so the outermost pixels
    // are covered too.
    for (float x = game.cameraX - 104.5f; x < game.cameraX + 430; x += 16)
        for (float y = -36.5f; y < 282; y += 8)
            game.hydrants.push_back({x, y, 0, 1000});
}

} // namespace

// The first call finds the player past 200 and brings 15 zombies, the second finds him past 300
// and brings 20. The generator is not reseeded in between, so the second group's numbers depend on
// every draw of the first.
TEST(Spawning, SeededHydrantsAndTheirGroupsFollowTheDrawOrder) {
    Game game;
    seedRandom(game.random, 1);
    game.playerX = 200.5f;
    spawnHydrant(game);
    ASSERT_EQ(game.hydrants.size(), 4u);
    EXPECT_EQ(game.nextHydrantX, 300);
    EXPECT_EQ(game.zombies.size(), 15u);
    game.playerX = 300.5f;
    spawnHydrant(game);
    ASSERT_EQ(game.hydrants.size(), 5u);
    EXPECT_EQ(game.nextHydrantX, 400);
    ASSERT_EQ(game.zombies.size(), 15u + 20u);

    // Seed 1: each hydrant's x, then y, then its group's spots and walk counters.
    const float hydrants[2][2] = {{355, 106}, {456, 106}};
    for (int i = 0; i < 2; ++i) {
        const Hydrant& hydrant = game.hydrants[3 + i];
        EXPECT_EQ(hydrant.x, hydrants[i][0]);
        EXPECT_EQ(hydrant.y, hydrants[i][1]);
        EXPECT_EQ(hydrant.water, 1000);
        EXPECT_EQ(hydrant.mountProgress, 0);
    }
    struct Spawned {
        std::size_t index;
        float x, y;
        int animCounter;
    };
    const Spawned zombies[] = {{0, 266, 265, 5},  {1, 163, 253, 2},  {2, 362, 11, 7},
                               {15, 250, 257, 3}, {16, 265, -17, 3}, {34, 162, 270, 5}};
    for (const Spawned& expected : zombies) {
        SCOPED_TRACE(expected.index);
        const Zombie& zombie = game.zombies[expected.index];
        EXPECT_EQ(zombie.x, expected.x);
        EXPECT_EQ(zombie.y, expected.y);
        EXPECT_EQ(zombie.animCounter, expected.animCounter);
        EXPECT_EQ(zombie.hp, 10);
        EXPECT_EQ(zombie.deathTimer, 0);
    }
    EXPECT_EQ(drawRandom(game.random), 6939507) << "a draw was added or skipped";
}

// Standing exactly on the trigger at 200 spawns nothing. A refused call leaves the trigger, the
// hydrants and the zombies as they were; an accepted one moves the trigger on by 100.
TEST(Spawning, HydrantOnlyWhenThePlayerIsStrictlyPastTheTrigger) {
    struct Case {
        float playerX;
        std::size_t hydrants;
    };
    const Case cases[] = {{199.5f, 3}, {200.0f, 3}, {200.01f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        Game game;
        seedRandom(game.random, 7);
        game.playerX = c.playerX;
        spawnHydrant(game);
        EXPECT_EQ(game.hydrants.size(), c.hydrants);
        EXPECT_EQ(game.nextHydrantX, c.hydrants == 3 ? 200 : 300);
        EXPECT_EQ(game.zombies.size(), c.hydrants == 3 ? 0u : 15u);
    }
}

// The trigger moves from 200 to 300 although the player is at 1000, so one call does not catch up
// on the distance.
TEST(Spawning, OnlyOneHydrantPerFrameHoweverFarThePlayerIs) {
    Game game;
    seedRandom(game.random, 3);
    game.playerX = 1000;
    spawnHydrant(game);
    EXPECT_EQ(game.hydrants.size(), 4u);
    EXPECT_EQ(game.nextHydrantX, 300);
}

TEST(Spawning, EveryZombieStartsOnAWholePixelOutsideTheVisibleArea) {
    for (int cameraX : {0, 137, 5000}) {
        SCOPED_TRACE(cameraX);
        Game game;
        seedRandom(game.random, static_cast<unsigned>(cameraX) + 11);
        game.cameraX = cameraX;
        game.playerX = static_cast<float>(cameraX) + 160;
        for (int i = 0; i < 150; ++i)
            spawnZombie(game);
        ASSERT_EQ(game.zombies.size(), 150u);
        // The range checks below would pass even if one strip were left out, so over the 150
        // zombies each of the four sides must turn up at least once. A zombie in a corner counts
        // for two sides.
        bool sawLeft = false, sawRight = false, sawAbove = false, sawBelow = false;
        for (const Zombie& zombie : game.zombies) {
            EXPECT_TRUE(isOutsideVisibleArea(game, zombie)) << zombie.x << ", " << zombie.y;
            EXPECT_EQ(zombie.x, static_cast<float>(static_cast<int>(zombie.x)));
            EXPECT_EQ(zombie.y, static_cast<float>(static_cast<int>(zombie.y)));
            EXPECT_GE(zombie.x, cameraX - 95);
            EXPECT_LE(zombie.x, cameraX + 415);
            EXPECT_GE(zombie.y, -30);
            EXPECT_LE(zombie.y, 270);
            EXPECT_GE(zombie.animCounter, 0);
            EXPECT_LE(zombie.animCounter, 7);
            sawLeft |= zombie.x < cameraX;
            sawRight |= zombie.x > cameraX + 319;
            sawAbove |= zombie.y < 0;
            sawBelow |= zombie.y > 239;
        }
        EXPECT_TRUE(sawLeft && sawRight && sawAbove && sawBelow);
    }
}

TEST(Spawning, ARefusedSpotIsDrawnAgainAndADyingZombieRefusesNothing) {
    struct Case {
        const char* name;
        int hp;
        bool firstSpotTaken;
    };
    const Case cases[] = {{"living zombie on the first spot", 10, false},
                          {"dying zombie on the first spot", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        game.hydrants.clear();
        // Seed 5's first two spots.
        const float firstX = -19, firstY = 90, secondX = 193, secondY = -30;
        // Next to the first spot, bounds included, so that it is refused when alive.
        Zombie blocker;
        // The blocker stands at (-11, 86), exactly 8 and 4 pixels from the first spot. Alive it
        // refuses that spot and the new zombie lands on the second pair of draws; with hp 0 it
        // does not count and the first pair is kept.
        blocker.x = firstX + 8;
        blocker.y = firstY - 4;
        blocker.hp = c.hp;
        game.zombies.push_back(blocker);

        seedRandom(game.random, 5);
        spawnZombie(game);
        ASSERT_EQ(game.zombies.size(), 2u);
        EXPECT_EQ(game.zombies[1].x, c.firstSpotTaken ? firstX : secondX);
        EXPECT_EQ(game.zombies[1].y, c.firstSpotTaken ? firstY : secondY);
    }
}

TEST(Spawning, AFullStreetGivesTheZombieUpAfterTheBoundedNumberOfDraws) {
    Game game;
    game.cameraX = 40;
    fillStripsWithHydrants(game);
    // Every whole pixel a spot can take, outside the visible area, is refused.
    for (int x = game.cameraX - 95; x <= game.cameraX + 415; ++x)
        for (int y = -30; y <= 270; ++y) {
            Zombie spot;
            spot.x = static_cast<float>(x);
            spot.y = static_cast<float>(y);
            if (!isOutsideVisibleArea(game, spot))
                continue;
            ASSERT_FALSE(isPlaceFree(game, spot.x, spot.y, 0, 0))
                << "the fixture leaves a hole at " << x << ", " << y;
        }

    seedRandom(game.random, 9);
    spawnZombie(game);
    EXPECT_TRUE(game.zombies.empty());
    // Seed 9 after a thousand refused spots, and no walk counter drawn.
    EXPECT_EQ(drawRandom(game.random), 60685319) << "no animCounter is drawn for a zombie given up";
}

// Giving up the group must not undo the hydrant: it is added and the trigger moves to 300 with no
// zombie placed.
TEST(Spawning, AHydrantsGroupOnAFullStreetIsGivenUpAndTheFrameGoesOn) {
    Game game;
    game.cameraX = 40;
    fillStripsWithHydrants(game);
    const std::size_t hydrantsBefore = game.hydrants.size();
    game.playerX = 200.5f;
    seedRandom(game.random, 9);
    spawnHydrant(game);
    EXPECT_EQ(game.hydrants.size(), hydrantsBefore + 1);
    EXPECT_EQ(game.nextHydrantX, 300);
    EXPECT_TRUE(game.zombies.empty());
}

TEST(Spawning, PeriodicZombieEveryThirtySecondCall) {
    Game game;
    seedRandom(game.random, 1);
    zombieClock = 0;
    std::vector<int> spawnFrames;
    for (int frame = 1; frame <= 100; ++frame) {
        const std::size_t before = game.zombies.size();
        spawnPeriodicZombie(game);
        if (game.zombies.size() != before)
            spawnFrames.push_back(frame);
    }
    EXPECT_EQ(spawnFrames, (std::vector<int>{32, 64, 96}));
    // The count starts again with each spawn: 100 calls are three rounds of 32, which leaves 4.
    EXPECT_EQ(zombieClock, 4);
}

TEST(Spawning, ZombieClockStopsOnTheTitleAndSurvivesARestart) {
    Game first;
    InstalledEngines engines(&first);
    seedRandom(first.random, 2);
    zombieClock = 0;
    engines.input.step({});

    const auto frame = [&engines](HeldKeys keys) {
        engines.input.step(std::move(keys));
        engines.graphics.reset();
        return gameFrame();
    };
    for (int i = 0; i < 50; ++i)
        frame({});
    EXPECT_EQ(zombieClock, 0) << "the title screen does not count";
    frame({ie::KeySpace}); // the frame of the press still shows the title
    EXPECT_EQ(zombieClock, 0);
    for (int i = 0; i < 20; ++i)
        frame({});
    EXPECT_EQ(zombieClock, 20);
    EXPECT_TRUE(first.zombies.empty());

    // The restart: a fresh game, the title again, the clock left where it stood.
    Game second;
    // gameFrame plays the game that currentGame points to, so this assignment is the restart;
    // zombieClock is not part of Game and keeps its 20.
    currentGame = &second;
    seedRandom(second.random, 3);
    for (int i = 0; i < 30; ++i)
        frame({});
    frame({ie::KeySpace});
    EXPECT_EQ(zombieClock, 20);
    int firstZombieFrame = 0;
    // The clock needs 12 more frames to get from 20 to 32. The limit of 40 is above 32, so a clock
    // that had been reset to zero would be reported as frame 32 rather than as no zombie at all.
    for (int playFrame = 1; playFrame <= 40 && firstZombieFrame == 0; ++playFrame) {
        frame({});
        if (!second.zombies.empty())
            firstZombieFrame = playFrame;
    }
    EXPECT_EQ(firstZombieFrame, 12) << "the first zombie of the new run comes early";
}
