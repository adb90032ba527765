#include "game/engines.h"
#include "game/rules.h"
#include "game/sceneCulling.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

bool useJetReachTest = true;

namespace {

const float pressureStep = 0.5f;
const float firingThreshold = 0.00001f;
const float startHeight = 4.0f;
const int levelFlightFrames = 10;
const float gravity = 0.08f;
// The landing test straddles zero so that a drop resting at height 0 never splashes.
const float landingMargin = 0.0001f;
const float removalHeight = -0.1f;
const float hitHeight = 1.0f; // lower drops pass under the zombies
const float hitHalfSize = 8.0f;
// Left edges of the water pictures in the atlas; each has a twin beside it.
const float dropU = 0.25f;
const float splashU = 0.375f;

bool canCharge(const Game& game, const Hydrant& hydrant) {
    return !game.gameOver && inputEngine->keyDown(ie::KeyS) && hydrant.water > 0;
}

// One frame of S with water raises the pressure up to jetPower for one unit
// of water; any other frame lets it fall towards 0.
void chargeOrRelease(Game& game, Hydrant& hydrant) {
    if (canCharge(game, hydrant)) {
        --hydrant.water;
        game.jetPressure += pressureStep;
        if (game.jetPower < game.jetPressure)
            game.jetPressure = game.jetPower;
    } else {
        game.jetPressure -= pressureStep;
        if (game.jetPressure < 0)
            game.jetPressure = 0;
    }
}

void appendJet(Game& game, float offset) {
    const float sign = game.facingLeft != 0 ? -1.0f : 1.0f;
    WaterJet jet;
    jet.x = game.playerX + sign * offset;
    jet.y = game.playerY - 4.0f;
    jet.height = startHeight;
    jet.vx =
        static_cast<float>(95 + drawRandom(game.random) % 11) * (sign * game.jetPressure) / 100.0f;
    jet.vy = static_cast<float>(drawRandom(game.random) % 11) / 100.0f;
    jet.vz = 0;
    jet.gravityDelay = levelFlightFrames;
    game.waterJets.push_back(jet);
}

// Either of two pictures, chosen afresh for every item, makes the water flicker.
float flickerOffset(Game& game) {
    return (drawRandom(game.random) & 1) ? 0.0625f : 0.0f;
}

// An 8 pixels wide picture of water over the jet's ground point, sorted as a
// thing standing there: the falling drop or its splash.
void appendWaterItem(Game& game, const WaterJet& jet, float top, float height, float u,
                     DrawList& drawList) {
    DrawItem item;
    item.x = jet.x - static_cast<float>(game.cameraX) - 4.0f;
    item.y = top;
    item.w = 8;
    item.h = height;
    item.u = u + flickerOffset(game);
    item.v = 0.0625f;
    item.anchorX = 4;
    item.anchorY = 6;
    appendUnlessHidden(drawList, item);
}

bool overlaps(const WaterJet& jet, const Zombie& zombie) {
    return jet.height > hitHeight && std::fabs(zombie.x - jet.x) < hitHalfSize &&
           std::fabs(zombie.y - jet.y) < hitHalfSize;
}

// The jet pushes the zombie along its flight, dying ones too, where there is room.
void knockBack(Game& game, std::size_t zombieIndex, const WaterJet& jet) {
    const Zombie& zombie = game.zombies[zombieIndex];
    const float push = jet.vx * 0.5f;
    if (isPlaceFree(game, zombie.x, zombie.y, push, 0))
        moveZombie(game, zombieIndex, push, 0);
}

void damage(Game& game, Zombie& zombie) {
    if (zombie.hp <= 0)
        return;
    --zombie.hp;
    if (zombie.hp != 0)
        return;
    ++game.score;
    if (game.score % 50 == 0)
        dropBonus(game, zombie.x, zombie.y);
    zombie.deathTimer = 10;
}

// The box around the ground points of the jets that are high enough to hit.
// A zombie that lies hitHalfSize or more outside it on either axis overlaps
// none of them: a rounded difference can only grow as a jet lies farther away,
// so the test on the box's edge decides for every jet inside it.
struct JetReach {
    bool any = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;

    explicit JetReach(const std::vector<WaterJet>& jets) {
        for (const WaterJet& jet : jets) {
            // A non-finite ground point overlaps nothing.
            if (!(jet.height > hitHeight) || !std::isfinite(jet.x) || !std::isfinite(jet.y))
                continue;
            minX = any ? std::min(minX, jet.x) : jet.x;
            maxX = any ? std::max(maxX, jet.x) : jet.x;
            minY = any ? std::min(minY, jet.y) : jet.y;
            maxY = any ? std::max(maxY, jet.y) : jet.y;
            any = true;
        }
    }

    bool isOutOfReach(const Zombie& zombie) const {
        return !any || zombie.x - maxX >= hitHalfSize || minX - zombie.x >= hitHalfSize ||
               zombie.y - maxY >= hitHalfSize || minY - zombie.y >= hitHalfSize;
    }
};

} // namespace

void fireWaterJets(Game& game) {
    if (game.mountedHydrant == -1)
        return; // the pressure waits for the next mount
    chargeOrRelease(game, game.hydrants[game.mountedHydrant]);
    if (game.jetPressure > firingThreshold) {
        appendJet(game, 4.0f);
        appendJet(game, 8.0f);
    }
}

void moveWaterJets(Game& game, DrawList& drawList) {
    for (WaterJet& jet : game.waterJets) {
        jet.x += jet.vx;
        jet.y += jet.vy;
        --jet.gravityDelay;
        if (jet.gravityDelay < 0)
            jet.vz += gravity;
        const bool wasAbove = jet.height > landingMargin;
        jet.height -= jet.vz;
        const bool landed = wasAbove && jet.height < -landingMargin;
        if (jet.height > 0)
            appendWaterItem(game, jet, jet.y - jet.height, jet.height + 4.0f, dropU, drawList);
        if (landed)
            appendWaterItem(game, jet, jet.y - 4.0f, 8.0f, splashU, drawList);
    }
}

void hitZombies(Game& game) {
    const JetReach reach(game.waterJets);
    // A jet is not used up: it hurts every zombie it overlaps, in every frame.
    for (std::size_t i = 0; i < game.zombies.size(); ++i) {
        Zombie& zombie = game.zombies[i];
        if (useJetReachTest && reach.isOutOfReach(zombie))
            continue;
        for (const WaterJet& jet : game.waterJets) {
            if (!overlaps(jet, zombie))
                continue;
            knockBack(game, i, jet);
            damage(game, zombie);
        }
    }
}

void removeFallenJets(Game& game) {
    const auto hasFallen = [](const WaterJet& jet) { return !(jet.height > removalHeight); };
    game.waterJets.erase(std::remove_if(game.waterJets.begin(), game.waterJets.end(), hasFallen),
                         game.waterJets.end());
}
