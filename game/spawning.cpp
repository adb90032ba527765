#include "game/rules.h"

namespace {

const int hydrantAdvance = 100; // the trigger moves on by this much per hydrant
const int periodicZombieFrames = 32;

// One candidate spot just outside the visible playfield. All six (or three)
// numbers are drawn in a fixed order so that a seeded run replays exactly.
void drawSpawnSpot(Game& game, float& x, float& y) {
    const float camera = static_cast<float>(game.cameraX);
    const float sideBase = (drawRandom(game.random) % 2) ? -50.0f : 370.0f;
    x = static_cast<float>(drawRandom(game.random) % 91) + sideBase - 45.0f + camera;
    y = static_cast<float>(drawRandom(game.random) % 240);
    if (drawRandom(game.random) % 2) {
        // Above or below the playfield instead of left or right of it.
        x = static_cast<float>(drawRandom(game.random) % 320) + camera;
        const float topBase = (drawRandom(game.random) % 2) ? -20.0f : 260.0f;
        y = static_cast<float>(drawRandom(game.random) % 21) + topBase - 10.0f;
    }
}

} // namespace

void placeNextHydrant(Game& game) {
    Hydrant hydrant;
    hydrant.x = static_cast<float>((game.nextHydrantX + 150) + drawRandom(game.random) % 41);
    hydrant.y = static_cast<float>(60 + drawRandom(game.random) % 140);
    game.hydrants.push_back(hydrant);
    game.nextHydrantX += hydrantAdvance;
}

void spawnHydrant(Game& game) {
    if (!(static_cast<float>(game.nextHydrantX) < game.playerX))
        return;
    placeNextHydrant(game);
    // The group grows with the distance walked: 15, 20, 25, ...
    const int groupSize = game.nextHydrantX / 20;
    for (int i = 0; i < groupSize; ++i)
        spawnZombie(game);
}

void spawnPeriodicZombie(Game& game) {
    ++zombieClock;
    if (zombieClock == periodicZombieFrames) {
        zombieClock = 0;
        spawnZombie(game);
    }
}

void spawnZombie(Game& game) {
    // A crowded strip could refuse every spot; giving the zombie up after many
    // refusals keeps the frame from hanging.
    for (int attempt = 0; attempt < spawnZombieAttempts; ++attempt) {
        float x = 0;
        float y = 0;
        drawSpawnSpot(game, x, y);
        if (!isPlaceFree(game, x, y, 0, 0))
            continue;
        Zombie zombie;
        zombie.x = x;
        zombie.y = y;
        zombie.animCounter = drawRandom(game.random) % 8;
        zombie.hp = 10;
        zombie.deathTimer = 0;
        game.zombies.push_back(zombie);
        return;
    }
}
