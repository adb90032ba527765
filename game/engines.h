#pragma once

#include "graphics/XGraphicEngine.h"
#include "input/XInputEngine.h"

struct Game;

// The engines and the game as the shell publishes them. The game reaches the
// engines only through these interfaces: tests set them to test doubles.
extern ge::XGraphicEngine* graphicEngine;
extern ie::XInputEngine* inputEngine;
extern Game* currentGame;
