#include "game/rules.h"

// Placeholder until the water jet rules land.
void fireWaterJets(Game&) {}
void moveWaterJets(Game&, DrawList&) {}
void hitZombies(Game&) {}
void removeFallenJets(Game&) {}
