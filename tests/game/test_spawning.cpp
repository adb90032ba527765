#include "game/rules.h"
#include "tests/support/InstalledEngines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// One candidate spot as the spawning draws it: side, x, y, above; and when
// above is odd, x, top, y again.
void replaySpot(int cameraX, float& x, float& y) {
    const int side = std::rand() % 2;
    const int sideBase = side % 2 ? -50 : 370;
    x = static_cast<float>(std::rand() % 91 + sideBase - 45 + cameraX);
    y = static_cast<float>(std::rand() % 240);
    const int above = std::rand() % 2;
    if (above % 2) {
        x = static_cast<float>(std::rand() % 320 + cameraX);
        const int top = std::rand() % 2;
        const int topBase = top % 2 ? -20 : 260;
        y = static_cast<float>(std::rand() % 21 + topBase - 10);
    }
}

// Replays one spawnZombie on `expected`: spots until one is free, then its animCounter.
void replaySpawnZombie(Game& expected) {
    for (;;) {
        float x = 0;
        float y = 0;
        replaySpot(expected.cameraX, x, y);
        if (!isPlaceFree(expected, x, y, 0, 0))
            continue;
        Zombie zombie;
        zombie.x = x;
        zombie.y = y;
        zombie.animCounter = std::rand() % 8;
        expected.zombies.push_back(zombie);
        return;
    }
}

// Replays one spawnHydrant that is known to trigger.
void replaySpawnHydrant(Game& expected) {
    Hydrant hydrant;
    hydrant.x = static_cast<float>(expected.nextHydrantX + 150 + std::rand() % 41);
    hydrant.y = static_cast<float>(60 + std::rand() % 140);
    expected.hydrants.push_back(hydrant);
    expected.nextHydrantX += 100;
    for (int i = 0; i < expected.nextHydrantX / 20; ++i)
        replaySpawnZombie(expected);
}

void expectSameZombies(const std::vector<Zombie>& actual, const std::vector<Zombie>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].x, expected[i].x);
        EXPECT_EQ(actual[i].y, expected[i].y);
        EXPECT_EQ(actual[i].animCounter, expected[i].animCounter);
        EXPECT_EQ(actual[i].hp, 10);
        EXPECT_EQ(actual[i].deathTimer, 0);
    }
}

bool isOutsideVisibleArea(const Game& game, const Zombie& zombie) {
    const float left = static_cast<float>(game.cameraX);
    return zombie.x < left || zombie.x > left + 319 || zombie.y < 0 || zombie.y > 239;
}

// Hydrants at half-pixel points, 16 apart in x and 8 in y, so that every whole
// pixel of the four strips lies in some hydrant's box and none exactly on one.
void fillStripsWithHydrants(Game& game) {
    game.hydrants.clear();
    for (float x = game.cameraX - 104.5f; x < game.cameraX + 430; x += 16)
        for (float y = -36.5f; y < 282; y += 8)
            game.hydrants.push_back({x, y, 0, 1000});
}

} // namespace

TEST(Spawning, SeededHydrantsAndTheirGroupsFollowTheDrawOrder) {
    for (unsigned seed : {1u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        Game game;
        Game expected = game;
        std::srand(seed);
        game.playerX = 200.5f;
        spawnHydrant(game);
        ASSERT_EQ(game.hydrants.size(), 4u);
        EXPECT_EQ(game.nextHydrantX, 300);
        EXPECT_EQ(game.zombies.size(), 15u);
        game.playerX = 300.5f;
        spawnHydrant(game);
        ASSERT_EQ(game.hydrants.size(), 5u);
        EXPECT_EQ(game.nextHydrantX, 400);
        EXPECT_EQ(game.zombies.size(), 15u + 20u);
        const int drawAfterSpawning = std::rand();

        std::srand(seed);
        expected.playerX = 200.5f;
        replaySpawnHydrant(expected);
        expected.playerX = 300.5f;
        replaySpawnHydrant(expected);
        EXPECT_EQ(drawAfterSpawning, std::rand()) << "a draw was added or skipped";

        const Hydrant& first = game.hydrants[3];
        EXPECT_GE(first.x, 350);
        EXPECT_LE(first.x, 390);
        EXPECT_GE(first.y, 60);
        EXPECT_LE(first.y, 199);
        for (std::size_t i = 3; i < 5; ++i) {
            EXPECT_EQ(game.hydrants[i].x, expected.hydrants[i].x);
            EXPECT_EQ(game.hydrants[i].y, expected.hydrants[i].y);
            EXPECT_EQ(game.hydrants[i].water, 1000);
            EXPECT_EQ(game.hydrants[i].mountProgress, 0);
        }
        expectSameZombies(game.zombies, expected.zombies);
    }
}

TEST(Spawning, HydrantOnlyWhenThePlayerIsStrictlyPastTheTrigger) {
    struct Case {
        float playerX;
        std::size_t hydrants;
    };
    const Case cases[] = {{199.5f, 3}, {200.0f, 3}, {200.01f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        Game game;
        std::srand(7);
        game.playerX = c.playerX;
        spawnHydrant(game);
        EXPECT_EQ(game.hydrants.size(), c.hydrants);
        EXPECT_EQ(game.nextHydrantX, c.hydrants == 3 ? 200 : 300);
        EXPECT_EQ(game.zombies.size(), c.hydrants == 3 ? 0u : 15u);
    }
}

TEST(Spawning, OnlyOneHydrantPerFrameHoweverFarThePlayerIs) {
    Game game;
    std::srand(3);
    game.playerX = 1000;
    spawnHydrant(game);
    EXPECT_EQ(game.hydrants.size(), 4u);
    EXPECT_EQ(game.nextHydrantX, 300);
}

TEST(Spawning, EveryZombieStartsOnAWholePixelOutsideTheVisibleArea) {
    for (int cameraX : {0, 137, 5000}) {
        SCOPED_TRACE(cameraX);
        Game game;
        std::srand(static_cast<unsigned>(cameraX) + 11);
        game.cameraX = cameraX;
        game.playerX = static_cast<float>(cameraX) + 160;
        for (int i = 0; i < 150; ++i)
            spawnZombie(game);
        ASSERT_EQ(game.zombies.size(), 150u);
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
        std::srand(5);
        float firstX = 0, firstY = 0, secondX = 0, secondY = 0;
        replaySpot(0, firstX, firstY);
        replaySpot(0, secondX, secondY);
        // Next to the first spot, bounds included, so that it is refused when alive.
        Zombie blocker;
        blocker.x = firstX + 8;
        blocker.y = firstY - 4;
        blocker.hp = c.hp;
        game.zombies.push_back(blocker);

        std::srand(5);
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
    std::srand(9);
    for (int i = 0; i < spawnZombieAttempts; ++i) {
        float x = 0, y = 0;
        replaySpot(game.cameraX, x, y);
        ASSERT_FALSE(isPlaceFree(game, x, y, 0, 0))
            << "the fixture leaves a hole at " << x << ", " << y;
    }
    const int nextDrawAfterGivingUp = std::rand();

    std::srand(9);
    spawnZombie(game);
    EXPECT_TRUE(game.zombies.empty());
    EXPECT_EQ(std::rand(), nextDrawAfterGivingUp)
        << "no animCounter is drawn for a zombie given up";
}

TEST(Spawning, AHydrantsGroupOnAFullStreetIsGivenUpAndTheFrameGoesOn) {
    Game game;
    game.cameraX = 40;
    fillStripsWithHydrants(game);
    const std::size_t hydrantsBefore = game.hydrants.size();
    game.playerX = 200.5f;
    std::srand(9);
    spawnHydrant(game);
    EXPECT_EQ(game.hydrants.size(), hydrantsBefore + 1);
    EXPECT_EQ(game.nextHydrantX, 300);
    EXPECT_TRUE(game.zombies.empty());
}

TEST(Spawning, PeriodicZombieEveryThirtySecondCall) {
    Game game;
    std::srand(1);
    zombieClock = 0;
    std::vector<int> spawnFrames;
    for (int frame = 1; frame <= 100; ++frame) {
        const std::size_t before = game.zombies.size();
        spawnPeriodicZombie(game);
        if (game.zombies.size() != before)
            spawnFrames.push_back(frame);
    }
    EXPECT_EQ(spawnFrames, (std::vector<int>{32, 64, 96}));
    EXPECT_EQ(zombieClock, 4);
}

TEST(Spawning, ZombieClockStopsOnTheTitleAndSurvivesARestart) {
    Game first;
    InstalledEngines engines(&first);
    std::srand(2);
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
    currentGame = &second;
    std::srand(3);
    for (int i = 0; i < 30; ++i)
        frame({});
    frame({ie::KeySpace});
    EXPECT_EQ(zombieClock, 20);
    int firstZombieFrame = 0;
    for (int playFrame = 1; playFrame <= 40 && firstZombieFrame == 0; ++playFrame) {
        frame({});
        if (!second.zombies.empty())
            firstZombieFrame = playFrame;
    }
    EXPECT_EQ(firstZombieFrame, 12) << "the first zombie of the new run comes early";
}
