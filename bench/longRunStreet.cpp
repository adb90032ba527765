/*
 * Builds a Game in a fixed order, since each step reads what the one before it set. The generator
 * is seeded before anything is placed, the hydrants decide where the fireman stands, his position
 * sets the camera, and the camera sets where the zombies are spread.
 */
#include "bench/longRunStreet.h"

#include "game/rules.h"

#include <algorithm>
#include <cmath>

namespace {

const int triggersPassed = 60;
const float squarePixelsPerZombie = 300.0f;
const int streetTop = -30; // the zombies' spawning strips reach 30 pixels above and below
const int streetHeight = 300;

// The hydrants as the triggers place them, without the zombie groups that
// spawnHydrant would add.
void placeHydrantsOfALongRun(Game& game) {
    for (int k = 0; k < triggersPassed; ++k)
        placeNextHydrant(game);
}

// The hydrant nearest to x among those placed by the triggers.
int hydrantNear(const Game& game, float x) {
    // Index 0 stands until a strictly nearer hydrant turns up, so a tie keeps the earlier one.
    int nearest = 0;
    for (int k = 1; k < static_cast<int>(game.hydrants.size()); ++k)
        if (std::fabs(game.hydrants[k].x - x) < std::fabs(game.hydrants[nearest].x - x))
            nearest = k;
    return nearest;
}

void spreadZombies(Game& game, int zombieCount) {
    const int left = game.cameraX - 95;
    // The width grows with the crowd to hold the density: 10000 zombies get 10000 pixels, while
    // 100 would get 100 and are given the minimum of 600.
    const int width =
        std::max(600, static_cast<int>(static_cast<float>(zombieCount) * squarePixelsPerZombie /
                                       static_cast<float>(streetHeight)));
    // Counts zombies placed, not tries: a taken spot is dropped and new coordinates are drawn.
    while (static_cast<int>(game.zombies.size()) < zombieCount) {
        const float x = static_cast<float>(left + drawRandom(game.random) % width);
        const float y = static_cast<float>(streetTop + drawRandom(game.random) % streetHeight);
        if (!isPlaceFree(game, x, y, 0, 0))
            continue;
        Zombie zombie;
        zombie.x = x;
        zombie.y = y;
        zombie.animCounter = drawRandom(game.random) % 16;
        game.zombies.push_back(zombie);
    }
}

} // namespace

Game makeLongRunStreet(int zombieCount, unsigned seed) {
    Game game;
    seedRandom(game.random, seed);
    game.showTitle = false;
    placeHydrantsOfALongRun(game);
    game.mountedHydrant = hydrantNear(game, 6000);
    const Hydrant& hydrant = game.hydrants[game.mountedHydrant];
    game.playerX = hydrant.x + 12;
    game.playerY = hydrant.y;
    game.cameraX = static_cast<int>(game.playerX) - 250;
    game.jetPressure = game.jetPower;
    game.playerHp = 1 << 30;
    spreadZombies(game, zombieCount);
    return game;
}
