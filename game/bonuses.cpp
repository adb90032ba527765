#include "game/rules.h"

// Placeholder until the bonus rules land.
void dropBonus(Game&, float, float) {}
void collectBonuses(Game&, DrawList&) {}
const char* bonusMessage(int) { return ""; }
