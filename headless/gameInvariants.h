#pragma once

#include <string>

struct Game;

// What the checks remember of a game from one frame of play to the next.
struct InvariantHistory {
    int cameraX = 0;
    int hydrantCount = 3;
    int score = 0;
    bool gameOver = false;

    // Remembers this frame's game for the next frame's checks.
    void remember(const Game& game);
};

// The first invariant that the game breaks at the end of a frame of play,
// given the previous frame's history (a fresh history for the first frame of a
// game), described for a person; "" when all hold. The one checker of the
// game's invariants: the soak and the game tests run it after every frame of
// play.
std::string brokenInvariant(const Game& game, const InvariantHistory& before);
