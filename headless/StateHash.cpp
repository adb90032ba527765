#include "headless/StateHash.h"

#include "game/Game.h"
#include "headless/Fnv1aHash.h"

// Field by field in the order of game/Game.h (the generator included, so a
// draw more or less shows at once): a field added there must be
// added here too, or the replays stop seeing it. Every field belongs to the
// state but the placement index, a cache derived from the hydrants and zombies.
std::uint64_t hashGameState(const Game& game, int zombieClock) {
    Fnv1aHash hash;
    hash.add(game.playerX);
    hash.add(game.playerY);
    hash.add(game.direction);
    hash.add(game.facingLeft);
    hash.add(game.walkCounter);
    hash.add(game.walkPhase);
    hash.add(game.cameraX);
    hash.add(game.zombieSpeed);
    hash.add(game.jetPower);
    hash.add(game.jetPressure);
    hash.add(static_cast<std::uint64_t>(game.hydrants.size()));
    for (const Hydrant& hydrant : game.hydrants) {
        hash.add(hydrant.x);
        hash.add(hydrant.y);
        hash.add(hydrant.mountProgress);
        hash.add(hydrant.water);
    }
    hash.add(game.mountedHydrant);
    hash.add(game.hoseLength);
    hash.add(game.nextHydrantX);
    hash.add(game.score);
    hash.add(game.playerHp);
    hash.add(game.gameOver);
    hash.add(game.playerSpeed);
    hash.add(game.mountSpeed);
    hash.add(game.showTitle);
    hash.add(static_cast<std::uint64_t>(game.zombies.size()));
    for (const Zombie& zombie : game.zombies) {
        hash.add(zombie.x);
        hash.add(zombie.y);
        hash.add(zombie.animCounter);
        hash.add(zombie.hp);
        hash.add(zombie.deathTimer);
    }
    hash.add(static_cast<std::uint64_t>(game.waterJets.size()));
    for (const WaterJet& jet : game.waterJets) {
        hash.add(jet.x);
        hash.add(jet.y);
        hash.add(jet.height);
        hash.add(jet.vx);
        hash.add(jet.vy);
        hash.add(jet.vz);
        hash.add(jet.gravityDelay);
    }
    hash.add(static_cast<std::uint64_t>(game.bonuses.size()));
    for (const Bonus& bonus : game.bonuses) {
        hash.add(bonus.x);
        hash.add(bonus.y);
        hash.add(bonus.type);
        hash.add(bonus.taken);
    }
    hash.add(game.message);
    hash.add(game.messageTimer);
    for (std::uint32_t word : game.random.words)
        hash.add(word);
    hash.add(game.random.front);
    hash.add(game.random.rear);
    hash.add(zombieClock);
    return hash.value();
}
