#include "game/rules.h"
#include "game/sceneCulling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The contact box is larger than the box in which isPlaceFree stops a zombie,
// so a zombie that the player blocks still touches him.
const float contactHalfWidth = 10.0f;
const float contactHalfHeight = 6.0f;
const int walkCycleFrames = 16;
const int behindCameraDistance = 100; // removed this far behind the left edge

bool isAlive(const Zombie& zombie) {
    return zombie.hp > 0;
}

// Every touching zombie, dying ones too, costs one hit point per frame.
void hurtPlayerOnContact(Game& game, const Zombie& zombie) {
    const float dx = game.playerX - zombie.x;
    const float dy = game.playerY - zombie.y;
    if (std::fabs(dx) < contactHalfWidth && std::fabs(dy) < contactHalfHeight &&
        game.playerHp > 0) {
        --game.playerHp;
        if (game.playerHp == 0)
            game.gameOver = true;
    }
}

// A step of zombieSpeed towards the player, turned by a random wobble so that
// a zombie close to him staggers about. The wobble is drawn for every zombie,
// dying ones too, to keep the sequence of draws independent of deaths.
void chaseStep(Game& game, const Zombie& zombie, float& stepX, float& stepY) {
    const int wobbleX = drawRandom(game.random) % 101 - 50;
    const float gx = (game.playerX - zombie.x) + static_cast<float>(wobbleX);
    const int wobbleY = drawRandom(game.random) % 101 - 50;
    float gy = (game.playerY - zombie.y) + static_cast<float>(wobbleY);
    float lengthSquared = gx * gx + gy * gy;
    if (lengthSquared < 1.0f) {
        // The wobble cancelled the distance: step downwards rather than divide by zero.
        gy = gy + 10.0f;
        lengthSquared = gx * gx + gy * gy;
    }
    const float length = std::sqrt(lengthSquared);
    stepX = game.zombieSpeed * gx / length;
    stepY = game.zombieSpeed * gy / length;
}

// Returns the walking picture (0 or 1) for the counter after the step.
int animateZombie(Zombie& zombie) {
    if (zombie.animCounter == 0)
        zombie.animCounter = walkCycleFrames;
    --zombie.animCounter;
    if (zombie.deathTimer != 0)
        --zombie.deathTimer;
    return (zombie.animCounter >= 4 && zombie.animCounter <= 11) ? 1 : 0;
}

void appendZombieItem(const Game& game, const Zombie& zombie, int walkFrame, DrawList& drawList) {
    float u = 0;
    if (zombie.hp != 0)
        u = 0.5f + 0.125f * static_cast<float>(walkFrame);
    else if (zombie.deathTimer >= 6)
        u = 0.75f;
    else if (zombie.deathTimer >= 1)
        u = 0.875f;
    else
        return; // finished: no picture in its last frame
    DrawItem item = makeStandingItem(game, zombie.x, zombie.y, u, 0.25f);
    item.mirrored = zombie.x < game.playerX; // the pictures face left; turn them to the player
    appendUnlessHidden(drawList, item);
}

} // namespace

void updateZombies(Game& game, DrawList& drawList) {
    for (std::size_t i = 0; i < game.zombies.size(); ++i) {
        Zombie& zombie = game.zombies[i];
        hurtPlayerOnContact(game, zombie);
        float stepX = 0;
        float stepY = 0;
        chaseStep(game, zombie, stepX, stepY);
        if (isAlive(zombie) && isPlaceFree(game, zombie.x, zombie.y, stepX, stepY)) {
            moveZombie(game, i, stepX, stepY);
        }
        const int walkFrame = animateZombie(zombie);
        appendZombieItem(game, zombie, walkFrame, drawList);
    }
}

void removeDeadZombies(Game& game) {
    const float removalX = static_cast<float>(game.cameraX - behindCameraDistance);
    const auto isGone = [removalX](const Zombie& zombie) {
        const bool finished = zombie.hp < 1 && zombie.deathTimer < 1;
        return finished || zombie.x <= removalX;
    };
    const auto gone = std::remove_if(game.zombies.begin(), game.zombies.end(), isGone);
    if (gone == game.zombies.end())
        return;
    game.zombies.erase(gone, game.zombies.end());
    game.placementIndex.clear(); // the zombies behind the gap have new indices
}
