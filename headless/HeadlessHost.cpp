/*
 * Drives the game through the shared host's callbacks: each fresh Game is numbered and seeded, and
 * each finished frame is counted and reported to the user's handler.
 */
#include "headless/HeadlessHost.h"

#include "game/Game.h"
#include "game/engines.h"

#include <utility>

HeadlessHost::HeadlessHost(SeedOfGame seedOfGame, bool hashDraws)
    : seedOfGame(std::move(seedOfGame)), graphics(hashDraws) {
    zombieClock = 0;
    host.gameStarted = [this](Game& fresh) { seedGame(fresh); };
    host.afterFrame = [this](const Game& game, bool goesOn) {
        ++frameCount;
        if (afterFrame)
            afterFrame(game, goesOn);
    };
    // Comes after both callbacks are set, so that the first Game is seeded too.
    host.startGame();
}

HeadlessHost::HeadlessHost(SeedOfGame seedOfGame, ge::XGraphicEngine& drawWith)
    : HeadlessHost(std::move(seedOfGame)) {
    graphicEngine = &drawWith;
}

void HeadlessHost::seedGame(Game& fresh) {
    ++gameCount;
    // The constructor seeded the generator with the clock; the run's own seed replaces it.
    seedRandom(fresh.random, seedOfGame(gameCount));
}

bool HeadlessHost::playFrame(const HeldKeys& keys) {
    // Must precede serviceEngines, which takes the input snapshot.
    input.hold(keys);
    host.serviceEngines();
    return host.playFrame();
}
