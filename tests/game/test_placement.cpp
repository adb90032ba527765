/*
 * Checks isPlaceFree, which takes a mover's point and a step and tells whether the target is clear
 * of zombies, hydrants and the player. An obstacle blocks when the target is within 8 pixels of it
 * in x and 4 in y, bounds included. Zombies without hp do not block, and an obstacle exactly on
 * the mover's starting point is taken for the mover itself and passed over.
 */
#include "game/rules.h"
#include "tests/support/Streets.h"

#include <gtest/gtest.h>

namespace {

struct ZombieCase {
    const char* name;
    float zombieX, zombieY;
    int hp;
    bool free;
};

// The mover at (50, 100) steps by (1, 0) to the target (51, 100).
const ZombieCase zombieCases[] = {
    {"right bound and lower bound included", 59, 104, 10, false},
    {"left bound and upper bound included", 43, 96, 10, false},
    {"just beyond the x bound", 59.01f, 100, 10, true},
    {"just beyond the y bound", 51, 104.01f, 10, true},
    {"just beyond on the left", 42.99f, 100, 10, true},
    {"dying zombie on the target", 51, 100, 0, true},
    {"zombie on the target", 51, 100, 1, false},
    {"standing on the mover's own point", 50, 100, 10, true},
};

} // namespace

TEST(PlaceFree, ZombieBoxBoundsAroundTheTarget) {
    for (const ZombieCase& c : zombieCases) {
        // At x 1000 the player is far from the target, so he cannot be what blocks it.
        Game game = streetWithPlayerAt(1000, 100);
        Zombie zombie;
        zombie.x = c.zombieX;
        zombie.y = c.zombieY;
        zombie.hp = c.hp;
        game.zombies.push_back(zombie);
        EXPECT_EQ(isPlaceFree(game, 50, 100, 1, 0), c.free) << c.name;
    }
}

TEST(PlaceFree, HydrantsAndThePlayerAreObstacles) {
    Game game = streetWithPlayerAt(1000, 100);
    game.hydrants.push_back({60, 100, 0, 1000});
    EXPECT_FALSE(isPlaceFree(game, 50, 100, 2, 0)) << "hydrant 8 right of the target";
    EXPECT_TRUE(isPlaceFree(game, 50, 100, 1.5f, 0)) << "hydrant 8.5 right of the target";

    game.hydrants.clear();
    game.playerX = 50;
    game.playerY = 108;
    EXPECT_FALSE(isPlaceFree(game, 50, 100, 0, 4)) << "player 4 below the target";
    EXPECT_TRUE(isPlaceFree(game, 50, 100, 0, 3)) << "player 5 below the target";
}

TEST(PlaceFree, TheMoverItselfIsPassedOverButNotANeighbourInsideItsBox) {
    Game game = streetWithPlayerAt(1000, 100);
    game.playerX = 50;
    game.playerY = 100;
    // The player moving away from his own point is not blocked by himself...
    EXPECT_TRUE(isPlaceFree(game, 50, 100, 1, 0));
    // ...but a zombie standing 1 pixel from him cannot step to a target still inside his box.
    Zombie zombie;
    zombie.x = 51;
    zombie.y = 100;
    game.zombies.push_back(zombie);
    // The target (52, 100) is 2 pixels from the player, who does not stand on the mover's point.
    EXPECT_FALSE(isPlaceFree(game, 51, 100, 1, 0));
    // A step of 8 leads to x 59, which is 9 from the player and so outside his box.
    EXPECT_TRUE(isPlaceFree(game, 51, 100, 8, 0));
}
