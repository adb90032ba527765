#pragma once

#include "graphics/XGraphicEngine.h"
#include "input/XInputEngine.h"

struct Game;

// The engines and the game as the shell publishes them. The game reaches the
// engines only through these interfaces: tests set them to test doubles.
extern ge::XGraphicEngine* graphicEngine;
extern ie::XInputEngine* inputEngine;
extern Game* currentGame;

// Texture slots filled at start-up.
enum TextureSlot : int {
    RenderTextureSlot = 0,
    FontSlot = 4,
    SystemSlot = 5, // HUD panels and the plain white bar region
    SpriteSlot = 6, // the 128 x 128 sprite atlas
};
