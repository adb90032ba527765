#pragma once

#include "graphics/XGraphicEngine.h"

// A graphics engine that draws nothing: the game runs its whole frame, scene
// and HUD included, without a window. For headless replays and benchmarks.
class NullGraphicEngine final : public ge::XGraphicEngine {
public:
    // Does nothing.
    void beginFrame() override {}
    // Does nothing.
    void clear(float, float, float) override {}
    // Does nothing.
    void endFrame() override {}
    // Does nothing.
    void setTexture(int) override {}
    // Does nothing.
    void drawQuad(const ge::Quad&) override {}
    // Does nothing.
    void setRenderTarget(int) override {}
    // Does nothing.
    void drawText(float, float, const char*, float, float, float, float) override {}
};
