// A long seeded run of whole frames with a scripted player, checking after
// every frame of play the invariants that hold for any Game.

#include "game/rules.h"
#include "tests/support/InstalledEngines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

using Keys = ScriptedInputEngine::Keys;

// A player that starts, walks right towards the next hydrant, mounts the hose
// there, fires, wanders now and then, and restarts after the game is over. It
// draws its own random numbers so that the game's rand() sequence stays the game's.
class StreetPlayer {
public:
    explicit StreetPlayer(unsigned seed) : random(seed) {}

    Keys keysFor(const Game& game, const Keys& previous) {
        if (game.showTitle || game.gameOver) {
            moveOnBeyondX = 0;
            return previous.count(ie::KeySpace) ? Keys{} : Keys{ie::KeySpace};
        }
        if (wanderFrames > 0) {
            --wanderFrames;
            return wanderKeys;
        }
        if (chance(150))
            startWandering(game.mountedHydrant != -1);
        if (game.mountedHydrant != -1)
            return keysWhileMounted(game, previous);
        return keysWhileFree(game);
    }

private:
    std::mt19937 random;
    int wanderFrames = 0;
    Keys wanderKeys;
    float moveOnBeyondX = 0; // hydrants left of this are behind the player

    bool chance(int oneIn) { return random() % oneIn == 0; }

    void startWandering(bool keepFiring) {
        static const int arrows[4] = {ie::KeyDown, ie::KeyRight, ie::KeyUp, ie::KeyLeft};
        wanderFrames = 10 + static_cast<int>(random() % 50);
        wanderKeys.clear();
        wanderKeys.insert(arrows[random() % 4]);
        if (chance(2))
            wanderKeys.insert(arrows[random() % 4]);
        if (keepFiring)
            wanderKeys.insert(ie::KeyS);
    }

    Keys keysWhileMounted(const Game& game, const Keys& previous) {
        // Now and then, and when the water runs low, let go of the hose with a
        // fresh press of A and move on to a hydrant further ahead.
        const bool lowOnWater = game.hydrants[game.mountedHydrant].water < 50;
        if (lowOnWater || chance(400)) {
            moveOnBeyondX = game.playerX + 30;
            return previous.count(ie::KeyA) ? Keys{} : Keys{ie::KeyA};
        }
        Keys keys{ie::KeyS};
        if (const Zombie* zombie = nearestLivingZombie(game)) {
            // Turn to it and line up with it: the jets fly level.
            const bool onTheLeft = zombie->x < game.playerX;
            if (onTheLeft != (game.facingLeft == 1))
                keys.insert(onTheLeft ? ie::KeyLeft : ie::KeyRight);
            if (zombie->y + 4 > game.playerY + 3)
                keys.insert(ie::KeyDown);
            else if (zombie->y + 4 < game.playerY - 3)
                keys.insert(ie::KeyUp);
        }
        return keys;
    }

    static const Zombie* nearestLivingZombie(const Game& game) {
        const Zombie* nearest = nullptr;
        float nearestDistance = 0;
        for (const Zombie& zombie : game.zombies) {
            const float distance =
                std::fabs(zombie.x - game.playerX) + std::fabs(zombie.y - game.playerY);
            if (zombie.hp > 0 && (nearest == nullptr || distance < nearestDistance)) {
                nearest = &zombie;
                nearestDistance = distance;
            }
        }
        return nearest;
    }

    // A bonus still on the ground close by, or nullptr.
    static const Bonus* nearbyBonus(const Game& game) {
        for (const Bonus& bonus : game.bonuses)
            if (!bonus.taken && std::fabs(bonus.x - game.playerX) < 120)
                return &bonus;
        return nullptr;
    }

    // The first hydrant with water beyond the point the player wants to pass, or nullptr.
    const Hydrant* targetHydrant(const Game& game) const {
        for (const Hydrant& hydrant : game.hydrants)
            if (hydrant.x > moveOnBeyondX && hydrant.water > 0)
                return &hydrant;
        return nullptr;
    }

    static Keys keysTowards(const Game& game, float x, float y) {
        Keys keys;
        const float dx = x - game.playerX;
        const float dy = y - game.playerY;
        if (dx > 2)
            keys.insert(ie::KeyRight);
        else if (dx < -2)
            keys.insert(ie::KeyLeft);
        if (dy > 1)
            keys.insert(ie::KeyDown);
        else if (dy < -1)
            keys.insert(ie::KeyUp);
        return keys;
    }

    Keys keysWhileFree(const Game& game) {
        if (const Bonus* bonus = nearbyBonus(game))
            return keysTowards(game, bonus->x, bonus->y);
        const Hydrant* hydrant = targetHydrant(game);
        if (hydrant == nullptr)
            return keysTowards(game, game.playerX + 50, game.playerY); // on to the next trigger
        if (std::fabs(hydrant->x - game.playerX) <= 8 && std::fabs(hydrant->y - game.playerY) <= 8)
            return Keys{ie::KeyA};
        // Stand just below it: within reach, outside its placement box.
        return keysTowards(game, hydrant->x, hydrant->y + 6);
    }
};

// What the run keeps from frame to frame to check the invariants that span frames.
struct RunHistory {
    int cameraX = 0;
    int score = 0;
    bool gameOver = false;
};

// The first broken invariant of the game at the end of a frame of play, or "".
std::string brokenInvariant(const Game& game, const RunHistory& before) {
    std::ostringstream out;
    const int spawned = static_cast<int>(game.hydrants.size()) - 3;
    if (game.mountedHydrant < -1 || game.mountedHydrant >= static_cast<int>(game.hydrants.size()))
        out << "mountedHydrant " << game.mountedHydrant;
    else if (spawned < 0 || game.nextHydrantX != 200 + 100 * spawned)
        out << game.hydrants.size() << " hydrants, nextHydrantX " << game.nextHydrantX;
    else if (game.playerY < 40 || game.playerY > 220)
        out << "playerY " << game.playerY;
    else if (game.playerX < static_cast<float>(game.cameraX) + 4)
        out << "playerX " << game.playerX << " left of cameraX " << game.cameraX << " + 4";
    else if (game.cameraX < before.cameraX)
        out << "cameraX went back from " << before.cameraX << " to " << game.cameraX;
    else if (before.gameOver && !game.gameOver)
        out << "gameOver cleared";
    else if (game.playerHp < 0 || (game.playerHp == 0 && !game.gameOver))
        out << "playerHp " << game.playerHp << " with gameOver " << game.gameOver;
    else if (game.score < before.score)
        out << "score fell from " << before.score << " to " << game.score;
    else if (game.bonuses.size() != static_cast<std::size_t>(game.score / 50))
        out << game.bonuses.size() << " bonuses for score " << game.score;
    else if (game.waterJets.size() > 40)
        out << game.waterJets.size() << " jets";
    else if (game.jetPressure < 0 || game.jetPressure > game.jetPower)
        out << "jetPressure " << game.jetPressure;
    else if (zombieClock < 0 || zombieClock > 31)
        out << "zombieClock " << zombieClock;
    if (!out.str().empty())
        return out.str();

    for (const Zombie& zombie : game.zombies) {
        const bool finished = zombie.hp <= 0 && zombie.deathTimer <= 0;
        if (finished || zombie.x <= static_cast<float>(game.cameraX - 100) || zombie.hp < 0 ||
            zombie.hp > 10 || zombie.deathTimer < 0 || zombie.deathTimer > 10 ||
            (zombie.hp > 0 && zombie.deathTimer != 0) || zombie.animCounter < 0 ||
            zombie.animCounter > 15) {
            out << "zombie at " << zombie.x << ", " << zombie.y << " hp " << zombie.hp
                << " deathTimer " << zombie.deathTimer << " animCounter " << zombie.animCounter;
            return out.str();
        }
    }
    for (const WaterJet& jet : game.waterJets)
        if (!(jet.height > -0.1f) || jet.height > 4 || jet.gravityDelay < -10) {
            out << "jet at height " << jet.height << " delay " << jet.gravityDelay;
            return out.str();
        }
    for (const Hydrant& hydrant : game.hydrants)
        if (hydrant.water < 0 || hydrant.water > 1000 || hydrant.mountProgress < 0 ||
            hydrant.mountProgress >= 100) {
            out << "hydrant water " << hydrant.water << " progress " << hydrant.mountProgress;
            return out.str();
        }
    for (const Bonus& bonus : game.bonuses)
        if (bonus.type < 0 || bonus.type > 6) {
            out << "bonus type " << bonus.type;
            return out.str();
        }
    return "";
}

struct RunSummary {
    int restarts = 0;
    int frames = 0;
    int playFrames = 0;
    int mostZombies = 0;
    int mostHydrants = 0;
    int bestScore = 0;
    int mountedFrames = 0;
    int bonusesTaken = 0;
    std::uint64_t digest = 1469598103934665603u; // the state after every frame, folded in

    void fold(std::uint64_t value) { digest = (digest ^ value) * 1099511628211u; }
    void foldFloat(float value) {
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof value, "32-bit float");
        std::memcpy(&bits, &value, sizeof bits);
        fold(bits);
    }
};

void foldGame(RunSummary& summary, const Game& game) {
    summary.foldFloat(game.playerX);
    summary.foldFloat(game.playerY);
    summary.fold(static_cast<std::uint64_t>(game.cameraX));
    summary.fold(static_cast<std::uint64_t>(game.playerHp));
    summary.fold(static_cast<std::uint64_t>(game.score));
    summary.fold(game.zombies.size());
    for (const Zombie& zombie : game.zombies) {
        summary.foldFloat(zombie.x);
        summary.foldFloat(zombie.y);
        summary.fold(static_cast<std::uint64_t>(zombie.hp));
    }
    summary.fold(game.waterJets.size());
    summary.fold(game.hydrants.size());
}

// Plays frames of whole games through gameFrame; returns what happened. Stops
// at the first broken invariant with a failure naming it.
RunSummary playSeededRun(unsigned seed, int frames) {
    RunSummary summary;
    auto game = std::make_unique<Game>();
    InstalledEngines engines(game.get());
    std::srand(seed);
    zombieClock = 0;
    StreetPlayer player(seed);
    RunHistory history;
    for (int frame = 0; frame < frames; ++frame) {
        engines.input.step(player.keysFor(*game, engines.input.current));
        engines.graphics.reset();
        const bool wasPlaying = !game->showTitle;
        if (!gameFrame()) {
            ++summary.restarts;
            game = std::make_unique<Game>();
            currentGame = game.get();
            std::srand(seed + static_cast<unsigned>(summary.restarts));
            history = RunHistory();
            continue;
        }
        ++summary.frames;
        if (!wasPlaying)
            continue;
        ++summary.playFrames;
        const std::string broken = brokenInvariant(*game, history);
        if (!broken.empty()) {
            ADD_FAILURE() << "frame " << frame << " (game " << summary.restarts + 1
                          << "): " << broken;
            return summary;
        }
        history.cameraX = game->cameraX;
        history.score = game->score;
        history.gameOver = game->gameOver;
        foldGame(summary, *game);
        summary.mostZombies = std::max(summary.mostZombies, static_cast<int>(game->zombies.size()));
        summary.mostHydrants =
            std::max(summary.mostHydrants, static_cast<int>(game->hydrants.size()));
        summary.bestScore = std::max(summary.bestScore, game->score);
        summary.mountedFrames += game->mountedHydrant != -1;
        int taken = 0;
        for (const Bonus& bonus : game->bonuses)
            taken += bonus.taken;
        summary.bonusesTaken = std::max(summary.bonusesTaken, taken);
    }
    return summary;
}

} // namespace

TEST(Soak, LongSeededRunKeepsEveryInvariantOfTheGame) {
    const RunSummary summary = playSeededRun(20260101, 40000);
    std::cout << "soak: " << summary.playFrames << " frames of play, " << summary.restarts
              << " restarts, up to " << summary.mostZombies << " zombies and "
              << summary.mostHydrants << " hydrants, best score " << summary.bestScore << ", "
              << summary.mountedFrames << " frames mounted, " << summary.bonusesTaken
              << " bonuses taken in one game\n";
    EXPECT_GT(summary.restarts, 0) << "the run should reach game over and restart";
}

TEST(Soak, ASeededRunReplaysExactly) {
    const RunSummary first = playSeededRun(77, 4000);
    const RunSummary second = playSeededRun(77, 4000);
    EXPECT_EQ(first.digest, second.digest);
    EXPECT_EQ(first.restarts, second.restarts);
    EXPECT_NE(first.digest, playSeededRun(78, 4000).digest) << "the digest sees the state";
}
