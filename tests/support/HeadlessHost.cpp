/*
 * Plays the game frame by frame from given keys, with the engine and game globals pointing at this
 * host's objects. A game that ends is replaced at once by the next, seeded by its number. The
 * destructor restores the earlier globals, so nested hosts must end in reverse order.
 */
#include "tests/support/HeadlessHost.h"

#include "game/Game.h"
#include "game/engines.h"
#include "game/rules.h"

#include <utility>

HeadlessHost::HeadlessHost(SeedOfGame seedOfGame, bool hashDraws)
    : seedOfGame(std::move(seedOfGame)), graphics(hashDraws), previousGraphics(graphicEngine),
      previousInput(inputEngine), previousGame(currentGame) {
    zombieClock = 0;
    graphicEngine = &graphics;
    inputEngine = &input;
    startGame();
}

HeadlessHost::HeadlessHost(SeedOfGame seedOfGame, ge::XGraphicEngine& drawWith)
    : HeadlessHost(std::move(seedOfGame)) {
    // The first game already exists by now, made while the host's own graphics were installed.
    drawing = &drawWith;
    graphicEngine = drawing;
}

HeadlessHost::~HeadlessHost() {
    delete currentGameOfHost;
    graphicEngine = previousGraphics;
    inputEngine = previousInput;
    currentGame = previousGame;
}

void HeadlessHost::startGame() {
    currentGameOfHost = new Game();
    ++gameCount;
    // The constructor seeded the generator with the clock; the run's own seed replaces it.
    seedRandom(currentGameOfHost->random, seedOfGame(gameCount));
    currentGame = currentGameOfHost;
}

bool HeadlessHost::playFrame(const HeldKeys& keys) {
    input.step(keys);
    drawing->beginFrame();
    drawing->clear(0, 0, 0);
    const bool goesOn = gameFrame();
    if (drawOverFrame)
        drawOverFrame();
    drawing->endFrame();
    ++frameCount;
    // Called before a finished game is deleted, so its last state can still be read.
    if (afterFrame)
        afterFrame(*currentGameOfHost, goesOn);
    if (!goesOn) {
        delete currentGameOfHost;
        startGame();
    }
    return goesOn;
}
