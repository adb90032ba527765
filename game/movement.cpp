#include "game/rules.h"

// Placeholder until the movement rules land.
bool isPlaceFree(const Game&, float, float, float, float) { return true; }
bool movePlayer(Game&) { return false; }
void clampPlayerY(Game&) {}
void scrollCamera(Game&) {}
void stopWalking(Game&, bool) {}
int animatePlayer(Game&) { return 1; }
