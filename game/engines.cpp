/*
 * Defines the shared pointers, null until set; gameFrame dereferences currentGame unchecked.
 */
#include "game/engines.h"

ge::XGraphicEngine* graphicEngine = nullptr;
ie::XInputEngine* inputEngine = nullptr;
Game* currentGame = nullptr;
