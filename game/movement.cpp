#include "game/engines.h"
#include "game/rules.h"

#include <cmath>

namespace {

// Half the size of the box around every ground point that nothing else may enter.
const float placementHalfWidth = 8.0f;
const float placementHalfHeight = 4.0f;

// An obstacle at (ox, oy) blocks the target unless it is the mover itself,
// recognised only by standing exactly on the mover's point.
bool blocksTarget(float ox, float oy, float fromX, float fromY, float tx, float ty) {
    if (ox == fromX && oy == fromY)
        return false;
    return std::fabs(ox - tx) <= placementHalfWidth && std::fabs(oy - ty) <= placementHalfHeight;
}

} // namespace

bool isPlaceFree(const Game& game, float fromX, float fromY, float dx, float dy) {
    const float tx = fromX + dx;
    const float ty = fromY + dy;
    if (blocksTarget(game.playerX, game.playerY, fromX, fromY, tx, ty))
        return false;
    for (const Hydrant& hydrant : game.hydrants)
        if (blocksTarget(hydrant.x, hydrant.y, fromX, fromY, tx, ty))
            return false;
    for (const Zombie& zombie : game.zombies)
        if (zombie.hp > 0 && blocksTarget(zombie.x, zombie.y, fromX, fromY, tx, ty))
            return false;
    return true;
}

// Placeholders until the rest of the movement rules land.
bool movePlayer(Game&) {
    return false;
}
void clampPlayerY(Game&) {}
void scrollCamera(Game&) {}
void stopWalking(Game&, bool) {}
int animatePlayer(Game&) {
    return 1;
}
