/*
 * Moves the player and the zombies, decides whether a place is free, scrolls the camera and runs
 * the walking animation. Placement questions go to the index first and fall back to the plain
 * loop. The result of movePlayer is what stopWalking expects, and both share walkCounter with
 * animatePlayer, which counts it down.
 */
#include "game/engines.h"
#include "game/placementIndex.h"
#include "game/rules.h"

#include <cmath>

bool isPlaceFreeLinear(const Game& game, float fromX, float fromY, float dx, float dy) {
    const float tx = fromX + dx;
    const float ty = fromY + dy;
    // The player counts as an obstacle for zombies; when he is the mover himself, his exact
    // position makes the test pass him over.
    if (obstacleBlocksTarget(game.playerX, game.playerY, fromX, fromY, tx, ty))
        return false;
    for (const Hydrant& hydrant : game.hydrants)
        if (obstacleBlocksTarget(hydrant.x, hydrant.y, fromX, fromY, tx, ty))
            return false;
    for (const Zombie& zombie : game.zombies)
        if (zombie.hp > 0 && obstacleBlocksTarget(zombie.x, zombie.y, fromX, fromY, tx, ty))
            return false;
    return true;
}

void moveZombie(Game& game, std::size_t zombieIndex, float dx, float dy) {
    Zombie& zombie = game.zombies[zombieIndex];
    zombie.x += dx;
    zombie.y += dy;
    // Must follow the coordinate change, since relinkZombie reads the new place from the zombie;
    // without it the index would go on comparing the old place.
    game.placementIndex.relinkZombie(game, zombieIndex);
}

bool isPlaceFree(const Game& game, float fromX, float fromY, float dx, float dy) {
    bool free = true;
    // A false return means the target is out of the index's exact range and free was not set, so
    // the plain loop decides.
    if (usePlacementIndex && answerPlaceFreeFromIndex(game, fromX, fromY, dx, dy, free))
        return free;
    return isPlaceFreeLinear(game, fromX, fromY, dx, dy);
}

namespace {

struct DirectionKey {
    int key;
    int stepX;
    int stepY;
};

// Handled in this order: with several keys held the last one held sets the
// direction, and LEFT wins the facing over RIGHT.
const DirectionKey directionKeys[4] = {
    {ie::KeyDown, 0, 1},
    {ie::KeyRight, 1, 0},
    {ie::KeyUp, 0, -1},
    {ie::KeyLeft, -1, 0},
};

const int walkingStepFrames = 8;
const float walkingBandTop = 40.0f;
const float walkingBandBottom = 220.0f;
const float leftMargin = 4.0f;
const float scrollThreshold = 250.0f;

} // namespace

bool movePlayer(Game& game) {
    bool walkingFrame = false;
    for (int k = 0; k < 4; ++k) {
        const DirectionKey& directionKey = directionKeys[k];
        if (game.gameOver || !inputEngine->keyDown(directionKey.key))
            continue;
        game.direction = k;
        // Starts a step only when none is running; a key held on starts the next one after the
        // count reaches 0.
        if (game.walkCounter == 0)
            game.walkCounter = walkingStepFrames;
        if (directionKey.key == ie::KeyRight)
            game.facingLeft = 0;
        if (directionKey.key == ie::KeyLeft)
            game.facingLeft = 1;
        // Set before the placement test, so the player also walks on the spot against an obstacle.
        walkingFrame = true;
        // Each axis is tested on its own, so a blocked diagonal still slides.
        const float dx = static_cast<float>(directionKey.stepX) * game.playerSpeed;
        const float dy = static_cast<float>(directionKey.stepY) * game.playerSpeed;
        // Tests from the position left by the keys handled before, so the mover's point still
        // matches the player exactly and he does not block himself.
        if (isPlaceFree(game, game.playerX, game.playerY, dx, dy)) {
            game.playerX += dx;
            game.playerY += dy;
        }
    }
    return walkingFrame;
}

void clampPlayerY(Game& game) {
    if (game.playerY < walkingBandTop)
        game.playerY = walkingBandTop;
    if (game.playerY > walkingBandBottom)
        game.playerY = walkingBandBottom;
}

// With cameraX at 100, a player left of 104 is put at 104 without a placement test, and one beyond
// 350 moves the camera to 101. The camera never scrolls back here.
void scrollCamera(Game& game) {
    const float cameraX = static_cast<float>(game.cameraX);
    if (game.playerX - cameraX < leftMargin)
        game.playerX = cameraX + leftMargin;
    if (game.playerX - cameraX > scrollThreshold)
        game.cameraX += 1;
}

// Releasing one key while another is held does not cut the step short, because that frame still
// counts as walking.
void stopWalking(Game& game, bool walkingFrame) {
    if (walkingFrame)
        return;
    for (const DirectionKey& directionKey : directionKeys)
        if (inputEngine->keyTransition(directionKey.key, true, false)) {
            game.walkCounter = 0;
            return;
        }
}

int animatePlayer(Game& game) {
    if (game.walkCounter > 0) {
        game.walkCounter -= 1;
        // Flipping the sign at the end of a full step makes the next one use the other leg:
        // walkPhase 1 gives pose 2, and -1 gives pose 0. A step cut short by stopWalking does not
        // flip it.
        if (game.walkCounter == 0)
            game.walkPhase = -game.walkPhase;
    }
    // Two frames standing, four on one leg, two standing again.
    if (game.walkCounter >= 2 && game.walkCounter <= 5)
        return game.walkPhase + 1;
    return 1;
}
