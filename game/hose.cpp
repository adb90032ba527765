#include "game/engines.h"
#include "game/rules.h"

#include <cmath>

namespace {

// How close (per axis, bound included) the player must stand to work a hydrant.
const float hydrantReach = 8.0f;
const float fullMountProgress = 100.0f;

bool isPlayerAtHydrant(const Game& game, const Hydrant& hydrant) {
    return std::fabs(hydrant.x - game.playerX) <= hydrantReach &&
           std::fabs(hydrant.y - game.playerY) <= hydrantReach;
}

// One hydrant's share of the mounting pass: progress while A is held without
// a break, a reset on release or on stepping away.
void workHydrant(Game& game, int index) {
    Hydrant& hydrant = game.hydrants[index];
    if (!isPlayerAtHydrant(game, hydrant)) {
        hydrant.mountProgress = 0;
        return;
    }
    if (game.gameOver) {
        drawHoldPrompt(game, hydrant);
        return;
    }
    if (inputEngine->keyDown(ie::KeyA)) {
        hydrant.mountProgress += game.mountSpeed;
        if (hydrant.mountProgress >= fullMountProgress) {
            game.mountedHydrant = index;
            hydrant.mountProgress = 0;
        }
        drawMountBar(game, hydrant);
        return;
    }
    if (inputEngine->keyTransition(ie::KeyA, true, false)) {
        hydrant.mountProgress = 0;
        return;
    }
    drawHoldPrompt(game, hydrant);
}

} // namespace

void tetherPlayer(Game& game) {
    if (game.mountedHydrant == -1)
        return;
    const Hydrant& hydrant = game.hydrants[game.mountedHydrant];
    const float dx = game.playerX - hydrant.x;
    const float dy = game.playerY - hydrant.y;
    const float squaredDistance = dx * dx + dy * dy;
    const float length = static_cast<float>(game.hoseLength);
    if (squaredDistance <= length * length)
        return;
    const float scale = length / std::sqrt(squaredDistance);
    game.playerX = hydrant.x + scale * dx;
    game.playerY = hydrant.y + scale * dy;
}

void handleHose(Game& game) {
    if (game.mountedHydrant == -1)
        for (int index = 0; index < static_cast<int>(game.hydrants.size()); ++index)
            workHydrant(game, index);
    // A needs a fresh press: the A still held after a completed mount keeps the hose on.
    if (game.mountedHydrant != -1 && inputEngine->keyTransition(ie::KeyA, false, true))
        game.mountedHydrant = -1;
}
