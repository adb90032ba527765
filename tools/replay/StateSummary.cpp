/*
 * Formats the figures of a Game as one line of text with a fixed field order, so that two runs can
 * be compared as text.
 */
#include "tools/replay/StateSummary.h"

#include "game/Game.h"
#include "headless/StateHash.h"

#include <cstdio>

std::string stateSummary(int frame, int gameNumber, const Game& game, std::uint64_t drawHash) {
    // Taken bonuses still in the list count in both figures, bonuses and taken.
    int bonusesTaken = 0;
    for (const Bonus& bonus : game.bonuses)
        if (bonus.taken)
            ++bonusesTaken;
    char line[512];
    // The distance is an integer division: nextHydrantX 509 gives 30, as 500 does. The casts to
    // unsigned long long match %llx whatever type std::uint64_t is.
    std::snprintf(line, sizeof line,
                  "frame %d game %d score %d hp %d distance %d zombies %zu jets %zu bonuses %zu "
                  "taken %d hydrants %zu player %.3f %.3f camera %d mounted %d gameOver %d "
                  "title %d state %016llx draws %016llx",
                  frame, gameNumber, game.score, game.playerHp, (game.nextHydrantX - 200) / 10,
                  game.zombies.size(), game.waterJets.size(), game.bonuses.size(), bonusesTaken,
                  game.hydrants.size(), static_cast<double>(game.playerX),
                  static_cast<double>(game.playerY), game.cameraX, game.mountedHydrant,
                  game.gameOver ? 1 : 0, game.showTitle ? 1 : 0,
                  static_cast<unsigned long long>(hashGameState(game, zombieClock)),
                  static_cast<unsigned long long>(drawHash));
    return line;
}
