/*
 * Carries bonuses from drop to pickup. dropBonus appends one of a random type to the game;
 * collectBonuses then tests those not yet taken against the player's position, applies the effect
 * of each one reached, sets the HUD message and queues the pictures. Taken bonuses stay in the
 * list and are skipped.
 */
#include "game/rules.h"
#include "game/sceneCulling.h"

#include <cmath>

namespace {

const int bonusTypeCount = 7;
const float pickupHalfSize = 8.0f;
const int messageFrames = 60; // one second on the HUD

// Indexed by bonus type, so the order must follow BonusType.
const char* const bonusMessages[bonusTypeCount] = {
    "enlarge your fire hose!", "more water jet power!",  "increase your speed!",
    "mount your hose faster!", "slow down the zombies!", "the first aid is here!",
    "kill them all!",
};

bool isWithinReach(const Game& game, const Bonus& bonus) {
    const float dx = game.playerX - bonus.x;
    const float dy = game.playerY - bonus.y;
    // A square, not a circle: offsets of 7 and 7 are within reach, while exactly 8 on either axis
    // is not.
    return std::fabs(dx) < pickupHalfSize && std::fabs(dy) < pickupHalfSize;
}

// These deaths earn no score and drop no bonus; dying zombies start over.
void killAllZombies(Game& game) {
    // Only marks the zombies; erasing them here would bypass removeDeadZombies, which keeps the
    // placement index current.
    for (Zombie& zombie : game.zombies) {
        zombie.hp = 0;
        zombie.deathTimer = 10;
    }
}

// The effects have no limits: every pickup raises (or lowers) once more.
void applyBonus(Game& game, int type) {
    switch (type) {
    case BonusHose:
        game.hoseLength += 10;
        break;
    case BonusJetPower:
        game.jetPower += 1.0f;
        break;
    case BonusSpeed:
        game.playerSpeed += 0.2f;
        break;
    case BonusMountSpeed:
        game.mountSpeed += 0.2f;
        break;
    case BonusSlowZombies:
        // Scales rather than subtracts, so the speed stays positive: 0.25, then 0.225, then
        // 0.2025.
        game.zombieSpeed *= 0.9f;
        break;
    case BonusFirstAid:
        game.playerHp += 20;
        break;
    case BonusKillAll:
        killAllZombies(game);
        break;
    default:
        break;
    }
}

void appendBonusItem(const Game& game, const Bonus& bonus, DrawList& drawList) {
    appendUnlessHidden(drawList, makeStandingItem(game, bonus.x, bonus.y,
                                                  0.125f * static_cast<float>(bonus.type), 0.375f));
}

} // namespace

const char* bonusMessage(int type) {
    if (type < 0 || type >= bonusTypeCount)
        return "";
    return bonusMessages[type];
}

void dropBonus(Game& game, float x, float y) {
    Bonus bonus;
    bonus.x = x;
    bonus.y = y;
    bonus.type = drawRandom(game.random) % bonusTypeCount;
    bonus.taken = false;
    // May reallocate the list, so it must not run while collectBonuses is iterating over it.
    game.bonuses.push_back(bonus);
}

void collectBonuses(Game& game, DrawList& drawList) {
    for (Bonus& bonus : game.bonuses) {
        if (bonus.taken)
            continue;
        if (isWithinReach(game, bonus)) {
            bonus.taken = true;
            game.messageTimer = messageFrames;
            game.message = bonusMessage(bonus.type);
            applyBonus(game, bonus.type);
        }
        // A bonus taken in this frame is still drawn one last time.
        appendBonusItem(game, bonus, drawList);
    }
}
