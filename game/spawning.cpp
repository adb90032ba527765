#include "game/rules.h"

// Placeholder until the spawning rules land.
void spawnHydrant(Game&) {}
void spawnPeriodicZombie(Game&) {}
void spawnZombie(Game&) {}
