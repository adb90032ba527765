#include "game/rules.h"

// Placeholder until the scene drawing lands.
void addPlayerAndHydrantItems(const Game&, int, DrawList&) {}
void drawScene(const Game&, DrawList&) {}
void drawBackground(const Game&) {}
void drawHose(const Game&) {}
