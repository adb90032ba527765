#include "headless/gameInvariants.h"

#include "game/Game.h"

#include <cmath>
#include <sstream>

namespace {

// Hydrants are never removed, so the index of the mounted one stays valid.
std::string checkMountedHydrant(const Game& game) {
    const int count = static_cast<int>(game.hydrants.size());
    if (game.mountedHydrant == -1 || (game.mountedHydrant >= 0 && game.mountedHydrant < count))
        return "";
    std::ostringstream out;
    out << "mountedHydrant " << game.mountedHydrant << " with " << count << " hydrants";
    return out.str();
}

// Three starting hydrants plus one per spawn, and the trigger 100 further on per spawn.
std::string checkHydrantCount(const Game& game, const InvariantHistory& before) {
    const int count = static_cast<int>(game.hydrants.size());
    const bool shrunk = count < before.hydrantCount;
    if (!shrunk && count >= 3 && game.nextHydrantX == 200 + 100 * (count - 3))
        return "";
    std::ostringstream out;
    if (shrunk)
        out << "hydrants fell from " << before.hydrantCount << " to " << count;
    else
        out << count << " hydrants with nextHydrantX " << game.nextHydrantX;
    return out.str();
}

// Written as "not inside" so that a NaN position fails too.
std::string checkPlayerPlace(const Game& game) {
    const bool inBand = game.playerY >= 40 && game.playerY <= 220;
    const bool rightOfEdge = game.playerX >= static_cast<float>(game.cameraX) + 4;
    if (inBand && rightOfEdge)
        return "";
    std::ostringstream out;
    if (!inBand)
        out << "playerY " << game.playerY << " outside 40..220";
    else
        out << "playerX " << game.playerX << " left of cameraX " << game.cameraX << " + 4";
    return out.str();
}

std::string checkCameraAndGameOver(const Game& game, const InvariantHistory& before) {
    if (game.cameraX < before.cameraX) {
        std::ostringstream out;
        out << "cameraX went back from " << before.cameraX << " to " << game.cameraX;
        return out.str();
    }
    if (before.gameOver && !game.gameOver)
        return "gameOver was cleared";
    return "";
}

// The game is over exactly when the fireman has no hit points left; the score
// only grows, and every fiftieth kill drops one bonus, none ever removed.
std::string checkHitPointsAndScore(const Game& game, const InvariantHistory& before) {
    std::ostringstream out;
    if (game.playerHp < 0 || (game.playerHp == 0) != game.gameOver)
        out << "playerHp " << game.playerHp << " with gameOver " << game.gameOver;
    else if (game.score < before.score)
        out << "score fell from " << before.score << " to " << game.score;
    else if (game.bonuses.size() != static_cast<std::size_t>(game.score / 50))
        out << game.bonuses.size() << " bonuses for score " << game.score;
    return out.str();
}

// The hose's pressure stays within its power, the jets within what a held S
// keeps in flight, and the program's zombie clock within its 32 steps.
std::string checkHoseAndClock(const Game& game) {
    std::ostringstream out;
    if (game.waterJets.size() > 40)
        out << game.waterJets.size() << " water jets";
    else if (game.jetPressure < 0 || game.jetPressure > game.jetPower)
        out << "jetPressure " << game.jetPressure << " outside 0.." << game.jetPower;
    else if (zombieClock < 0 || zombieClock > 31)
        out << "zombieClock " << zombieClock << " outside 0..31";
    return out.str();
}

// Every record's counters within the ranges the rules keep them in.
std::string checkFieldRanges(const Game& game) {
    std::ostringstream out;
    for (const Zombie& zombie : game.zombies)
        if (zombie.hp < 0 || zombie.hp > 10 || zombie.deathTimer < 0 || zombie.deathTimer > 10 ||
            (zombie.hp > 0 && zombie.deathTimer != 0) || zombie.animCounter < 0 ||
            zombie.animCounter > 15) {
            out << "zombie at " << zombie.x << ", " << zombie.y << " with hp " << zombie.hp
                << ", deathTimer " << zombie.deathTimer << ", animCounter " << zombie.animCounter;
            return out.str();
        }
    for (const WaterJet& jet : game.waterJets)
        // Written as "not above" so that a NaN height fails too.
        if (!(jet.height > -0.1f) || jet.height > 4 || jet.gravityDelay < -10) {
            out << "water jet at height " << jet.height << " with gravityDelay "
                << jet.gravityDelay;
            return out.str();
        }
    for (const Hydrant& hydrant : game.hydrants)
        if (hydrant.water < 0 || hydrant.water > 1000 || hydrant.mountProgress < 0 ||
            hydrant.mountProgress >= 100) {
            out << "hydrant with water " << hydrant.water << " and mountProgress "
                << hydrant.mountProgress;
            return out.str();
        }
    for (const Bonus& bonus : game.bonuses)
        if (bonus.type < 0 || bonus.type > 6) {
            out << "bonus of type " << bonus.type;
            return out.str();
        }
    return "";
}

// Finished zombies and those far behind the camera are removed every frame.
std::string checkZombiesRemoved(const Game& game) {
    const float removalX = static_cast<float>(game.cameraX - 100);
    for (std::size_t i = 0; i < game.zombies.size(); ++i) {
        const Zombie& zombie = game.zombies[i];
        const bool finished = zombie.hp <= 0 && zombie.deathTimer <= 0;
        if (finished || zombie.x <= removalX) {
            std::ostringstream out;
            out << "zombie " << i << " left in the list at x " << zombie.x << " (cameraX "
                << game.cameraX << ") with hp " << zombie.hp << " and deathTimer "
                << zombie.deathTimer;
            return out.str();
        }
    }
    return "";
}

// Not a rule of the game but a sure sign of a fault: a position that is no number.
std::string checkFinitePositions(const Game& game) {
    const auto finite = [](float x, float y) { return std::isfinite(x) && std::isfinite(y); };
    for (const Zombie& zombie : game.zombies)
        if (!finite(zombie.x, zombie.y))
            return "a zombie's position is not finite";
    for (const WaterJet& jet : game.waterJets)
        if (!finite(jet.x, jet.y) || !std::isfinite(jet.height))
            return "a water jet's position is not finite";
    for (const Hydrant& hydrant : game.hydrants)
        if (!finite(hydrant.x, hydrant.y))
            return "a hydrant's position is not finite";
    for (const Bonus& bonus : game.bonuses)
        if (!finite(bonus.x, bonus.y))
            return "a bonus's position is not finite";
    return "";
}

} // namespace

void InvariantHistory::remember(const Game& game) {
    cameraX = game.cameraX;
    hydrantCount = static_cast<int>(game.hydrants.size());
    score = game.score;
    gameOver = game.gameOver;
}

std::string brokenInvariant(const Game& game, const InvariantHistory& before) {
    std::string broken = checkMountedHydrant(game);
    if (broken.empty())
        broken = checkHydrantCount(game, before);
    if (broken.empty())
        broken = checkPlayerPlace(game);
    if (broken.empty())
        broken = checkCameraAndGameOver(game, before);
    if (broken.empty())
        broken = checkHitPointsAndScore(game, before);
    if (broken.empty())
        broken = checkHoseAndClock(game);
    if (broken.empty())
        broken = checkZombiesRemoved(game);
    if (broken.empty())
        broken = checkFinitePositions(game);
    if (broken.empty())
        broken = checkFieldRanges(game);
    return broken;
}
