/*
 * Builds a run's starting state and defines the zombie clock that outlives it.
 */
#include "game/Game.h"

#include <ctime>

int zombieClock = 0;

Game::Game() {
    seedRandom(random, static_cast<unsigned>(std::time(nullptr)));
    hydrants.push_back({100, 100, 0, 1000});
    hydrants.push_back({200, 200, 0, 1000});
    hydrants.push_back({320, 80, 0, 1000});
}
