/*
 * Runs a Game on the session's own engines by swapping the game's global pointers, and puts the
 * saved ones back at the end.
 */
#include "tools/replay/ReplaySession.h"

#include "game/Game.h"
#include "game/engines.h"
#include "game/rules.h"

#include <cstdlib>

ReplaySession::ReplaySession(unsigned seed)
    : seed(seed), previousGraphics(graphicEngine), previousInput(inputEngine),
      previousGame(currentGame) {
    zombieClock = 0;
    graphicEngine = &graphics;
    inputEngine = &input;
    startGame();
}

ReplaySession::~ReplaySession() {
    delete currentGameOfSession;
    graphicEngine = previousGraphics;
    inputEngine = previousInput;
    currentGame = previousGame;
}

void ReplaySession::startGame() {
    currentGameOfSession = new Game();
    // The constructor seeded rand() with the clock; the recording's seed replaces it.
    std::srand(seed);
    currentGame = currentGameOfSession;
    ++gameCount;
}

void ReplaySession::playFrame(const KeySnapshot& keys) {
    // update() makes the queued snapshot the current one, so queueing must come first or the keys
    // arrive a frame late.
    input.queueSnapshot(keys);
    input.update();
    graphicEngine->beginFrame();
    graphicEngine->clear(0, 0, 0);
    if (!gameFrame()) {
        // The fresh Game runs its first frame in the next playFrame.
        delete currentGameOfSession;
        startGame();
    }
    graphicEngine->endFrame();
    ++frameCount;
}
