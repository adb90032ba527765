#include "headless/StreetBot.h"

#include "game/Game.h"
#include "input/XInputEngine.h"

#include <cmath>

namespace {

const float mountReach = 8; // the hose mounts within this much of a hydrant on each axis
// Standing this far above or below a hydrant is within reach yet outside its
// placement box (4), so the hydrant never blocks the last step.
const float hydrantStandOff = 6;
const float streetMiddle = 130; // the row farthest from the zombies' top and bottom strips
const int enoughWater = 300;    // a hydrant with less is not worth walking to
const int dryWater = 30;        // the bot moves on before the hydrant runs dry
const float fightRangeX = 100;  // the jets reach about 80 pixels at full pressure
const float fightRangeY = 60;   // zombies farther above or below are not targets yet
const float rowOffset = 3; // the jets fly 4 pixels above the fireman's ground point, drifting down
const float fightTop = 70; // the band of rows the fireman fights in
const float fightBottom = 190;
const int patienceFrames = 600; // a walk that takes longer than this is given up
const int gameOverPause = 60;   // frames of the game-over screen before SPACE

bool isAtHydrant(const Game& game, const Hydrant& hydrant) {
    return std::fabs(hydrant.x - game.playerX) <= mountReach &&
           std::fabs(hydrant.y - game.playerY) <= mountReach;
}

// The nearest hydrant with enough water that is well inside the playfield, or -1.
int chooseHydrant(const Game& game) {
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < static_cast<int>(game.hydrants.size()); ++i) {
        const Hydrant& hydrant = game.hydrants[i];
        if (hydrant.water < enoughWater || hydrant.x < static_cast<float>(game.cameraX) + 40)
            continue;
        // Hydrants near the middle of the street are worth a detour.
        const float distance = std::hypot(hydrant.x - game.playerX, hydrant.y - game.playerY) +
                               2 * std::fabs(hydrant.y - streetMiddle);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The first bonus still on the ground that the fireman can stand on, or -1.
int chooseBonus(const Game& game, int firstBonus) {
    const float left = static_cast<float>(game.cameraX);
    for (int i = firstBonus; i < static_cast<int>(game.bonuses.size()); ++i) {
        const Bonus& bonus = game.bonuses[i];
        if (!bonus.taken && bonus.x > left + 4 && bonus.x < left + 300 && bonus.y > 33 &&
            bonus.y < 227)
            return i;
    }
    return -1;
}

// True when a living zombie stands where the jets fly: in the fireman's row,
// on the side he faces, within their reach.
bool isInJetLane(const Game& game) {
    const float facing = game.facingLeft ? -1.0f : 1.0f;
    for (const Zombie& zombie : game.zombies) {
        const float ahead = (zombie.x - game.playerX) * facing;
        const float rowError = zombie.y + rowOffset - game.playerY;
        if (zombie.hp > 0 && ahead > -4 && ahead < 85 && std::fabs(rowError) < 6)
            return true;
    }
    return false;
}

// The living zombie in firing range that is nearest the jets' row, or -1.
int chooseTargetZombie(const Game& game) {
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < static_cast<int>(game.zombies.size()); ++i) {
        const Zombie& zombie = game.zombies[i];
        const float dx = std::fabs(zombie.x - game.playerX);
        const float dy = std::fabs(zombie.y + rowOffset - game.playerY);
        if (zombie.hp <= 0 || dx > fightRangeX || dy > fightRangeY)
            continue;
        const float distance = dx + 3 * dy;
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

HeldKeys StreetBot::chooseKeys(const Game& game, int gameNumber) {
    previousKeys = decide(game, gameNumber);
    return previousKeys;
}

void StreetBot::startPhase(Phase next) {
    phase = next;
    phaseFrames = 0;
    stillFrames = 0;
    sidestepFrames = 0;
}

HeldKeys StreetBot::press(int key) const {
    // A press needs the key up in the frame before.
    return previousKeys.isHeld(key) ? HeldKeys{} : HeldKeys{}.with(key);
}

HeldKeys StreetBot::decide(const Game& game, int gameNumber) {
    if (gameNumber != playedGame) {
        playedGame = gameNumber;
        gameOverFrames = 0;
        firstBonusToFetch = 0;
        startPhase(Phase::Title);
    }
    if (phase == Phase::Done)
        return {};
    if (gameNumber > 1 && ++framesInLaterGame > plan.framesAfterRestart) {
        startPhase(Phase::Done);
        return {};
    }
    ++phaseFrames;
    if (game.showTitle)
        return phaseFrames > plan.titleFrames ? press(ie::KeySpace) : HeldKeys{};
    if (phase == Phase::Title) {
        advanceUntilHydrants = static_cast<int>(game.hydrants.size()) + plan.firstTriggersToPass;
        startPhase(Phase::Advance);
    }
    if (game.gameOver) {
        phase = Phase::GiveUp;
        return ++gameOverFrames > gameOverPause ? press(ie::KeySpace) : HeldKeys{};
    }
    switch (phase) {
    case Phase::Advance:
        return advance(game);
    case Phase::GoToHydrant:
        return goToHydrant(game);
    case Phase::Mount:
        return mount(game);
    case Phase::Fight:
        return fight(game);
    case Phase::Unmount:
        if (game.mountedHydrant == -1) {
            if (afterUnmount == Phase::Advance)
                advanceUntilHydrants =
                    static_cast<int>(game.hydrants.size()) + plan.triggersPerMove;
            if (afterUnmount == Phase::GoToHydrant) {
                targetHydrant = chooseHydrant(game);
                if (targetHydrant < 0)
                    afterUnmount = Phase::Advance;
            }
            startPhase(afterUnmount);
            return decide(game, gameNumber);
        }
        return press(ie::KeyA);
    case Phase::FetchBonus:
        return fetchBonus(game);
    case Phase::GiveUp:
        // The fireman walks on down the street until the zombies have won.
        return walkTowards(game, game.playerX + 20, streetMiddle);
    case Phase::Title:
    case Phase::Done:
        break;
    }
    return {};
}

HeldKeys StreetBot::advance(const Game& game) {
    if (static_cast<int>(game.hydrants.size()) >= advanceUntilHydrants) {
        targetHydrant = chooseHydrant(game);
        if (targetHydrant >= 0) {
            startPhase(Phase::GoToHydrant);
            return goToHydrant(game);
        }
        advanceUntilHydrants = static_cast<int>(game.hydrants.size()) + 1;
    }
    return walkTowards(game, game.playerX + 20, streetMiddle);
}

HeldKeys StreetBot::goToHydrant(const Game& game) {
    const Hydrant& hydrant = game.hydrants[targetHydrant];
    if (isAtHydrant(game, hydrant)) {
        startPhase(Phase::Mount);
        return mount(game);
    }
    if (phaseFrames > patienceFrames) {
        advanceUntilHydrants = static_cast<int>(game.hydrants.size()) + 1;
        startPhase(Phase::Advance);
        return advance(game);
    }
    const float side = game.playerY < hydrant.y ? -1.0f : 1.0f;
    return walkTowards(game, hydrant.x, hydrant.y + side * hydrantStandOff);
}

HeldKeys StreetBot::mount(const Game& game) {
    if (game.mountedHydrant != -1) {
        quietFrames = 0;
        scoreAtMount = game.score;
        startPhase(Phase::Fight);
        return fight(game);
    }
    if (!isAtHydrant(game, game.hydrants[targetHydrant])) {
        startPhase(Phase::GoToHydrant);
        return goToHydrant(game);
    }
    return HeldKeys{}.with(ie::KeyA);
}

HeldKeys StreetBot::fight(const Game& game) {
    if (game.mountedHydrant == -1) {
        startPhase(Phase::GoToHydrant);
        return goToHydrant(game);
    }
    targetBonus = chooseBonus(game, firstBonusToFetch);
    const bool givingUp = game.score >= plan.killsBeforeGivingUp;
    const bool dry = game.hydrants[game.mountedHydrant].water < dryWater;
    const int target = chooseTargetZombie(game);
    quietFrames = target < 0 ? quietFrames + 1 : 0;
    const bool doneHere = game.score - scoreAtMount >= plan.killsPerStand ||
                          quietFrames > plan.quietFramesBeforeMoving;
    if (givingUp || targetBonus >= 0 || dry || doneHere) {
        // A dry hydrant is left for the nearest one with water; a quiet street
        // is left for the next stretch of it.
        afterUnmount = givingUp           ? Phase::GiveUp
                       : targetBonus >= 0 ? Phase::FetchBonus
                       : dry              ? Phase::GoToHydrant
                                          : Phase::Advance;
        startPhase(Phase::Unmount);
        return press(ie::KeyA);
    }
    if (target < 0)
        return {};
    HeldKeys keys;
    if (isInJetLane(game))
        keys = keys.with(ie::KeyS);
    const Zombie& zombie = game.zombies[target];
    const float dx = zombie.x - game.playerX;
    // Zombies come up from the street's edges; waiting for them in the middle
    // keeps every one of them reachable by the jets.
    const float row = std::fmin(std::fmax(zombie.y + rowOffset, fightTop), fightBottom);
    const float rowError = row - game.playerY;
    if (zombie.y + rowOffset - game.playerY > 2 && std::fabs(dx) < 10) {
        // A zombie right under the fireman is below the jets and blocks the
        // step down: step aside so that it comes at him along his row.
        const bool leftwards =
            dx > 0 || (dx == 0 && game.playerX > game.hydrants[game.mountedHydrant].x);
        return keys.with(leftwards ? ie::KeyLeft : ie::KeyRight);
    }
    // Turning takes a step towards the zombie; the hose holds the fireman back.
    if (dx < -2 && !game.facingLeft)
        keys = keys.with(ie::KeyLeft);
    else if (dx > 2 && game.facingLeft)
        keys = keys.with(ie::KeyRight);
    if (std::fabs(rowError) > 2) {
        // Into the zombie's row; a hydrant or a crowd in the way is walked around.
        const HeldKeys walk = walkTowards(game, game.playerX, game.playerY + rowError);
        for (int arrow : {ie::KeyUp, ie::KeyDown, ie::KeyLeft, ie::KeyRight})
            if (walk.isHeld(arrow))
                keys = keys.with(arrow);
    }
    return keys;
}

HeldKeys StreetBot::fetchBonus(const Game& game) {
    if (targetBonus < 0 || game.bonuses[targetBonus].taken || phaseFrames > patienceFrames) {
        if (targetBonus >= 0 && !game.bonuses[targetBonus].taken)
            firstBonusToFetch = targetBonus + 1;
        targetHydrant = chooseHydrant(game);
        startPhase(targetHydrant >= 0 ? Phase::GoToHydrant : Phase::Advance);
        advanceUntilHydrants = static_cast<int>(game.hydrants.size()) + 1;
        return {};
    }
    const Bonus& bonus = game.bonuses[targetBonus];
    return walkTowards(game, bonus.x, bonus.y);
}

HeldKeys StreetBot::walkTowards(const Game& game, float x, float y) {
    const float tolerance = std::fmax(1.0f, game.playerSpeed);
    const bool wantX = std::fabs(x - game.playerX) >= tolerance;
    const bool wantY = std::fabs(y - game.playerY) >= tolerance;
    const bool moved = game.playerX != lastX || game.playerY != lastY;
    lastX = game.playerX;
    lastY = game.playerY;
    stillFrames = (wantX || wantY) && !moved ? stillFrames + 1 : 0;
    if (stillFrames > 6) {
        // Something stands in the way: step around it for a while.
        stillFrames = 0;
        sidestepFrames = 20;
        sidestepDown = !sidestepDown;
    }
    HeldKeys keys;
    if (wantX)
        keys = keys.with(x < game.playerX ? ie::KeyLeft : ie::KeyRight);
    if (wantY)
        keys = keys.with(y < game.playerY ? ie::KeyUp : ie::KeyDown);
    if (sidestepFrames > 0) {
        --sidestepFrames;
        if (wantX) {
            keys = keys.with(ie::KeyUp, !sidestepDown).with(ie::KeyDown, sidestepDown);
        } else {
            keys = keys.with(ie::KeyLeft, !sidestepDown).with(ie::KeyRight, sidestepDown);
        }
    }
    return keys;
}
