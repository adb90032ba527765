#include "game/rules.h"

// Placeholder until the HUD lands.
void drawTitleScreen() {}
void drawHydrantBar(const Game&, const Hydrant&, float, const float*, const float*) {}
void drawHoldPrompt(const Game&, const Hydrant&) {}
void drawMountBar(const Game&, const Hydrant&) {}
void drawWaterGauge(const Game&) {}
bool drawHud(Game&) { return true; }
