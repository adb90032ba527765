#include "game/rules.h"

// Placeholder until the hose rules land.
void tetherPlayer(Game&) {}
void handleHose(Game&) {}
