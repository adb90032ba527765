#include "game/rules.h"

// Placeholder until the zombie rules land.
void updateZombies(Game&, DrawList&) {}
void removeDeadZombies(Game&) {}
