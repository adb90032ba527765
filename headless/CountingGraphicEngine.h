#pragma once

#include "graphics/TextLayout.h"
#include "graphics/XGraphicEngine.h"

namespace ge {

// Passes every call on to another engine and counts the quads and the texture
// switches (selections of another slot than the selected one, which is when
// the OpenGL engine binds a texture). Text is drawn through this engine, as
// the OpenGL engine draws it through itself, so its switches count too.
class CountingGraphicEngine final : public XGraphicEngine {
public:
    explicit CountingGraphicEngine(XGraphicEngine* engine) : engine(engine) {}

    // Passed on.
    void beginFrame() override { engine->beginFrame(); }
    // Passed on.
    void clear(float r, float g, float b) override { engine->clear(r, g, b); }
    // Passed on.
    void endFrame() override { engine->endFrame(); }
    // Counted when the slot changes, passed on.
    void setTexture(int slot) override {
        if (slot != selected)
            ++textureSwitches;
        selected = slot;
        engine->setTexture(slot);
    }
    // Counted, passed on.
    void drawQuad(const Quad& quad) override {
        ++quads;
        engine->drawQuad(quad);
    }
    // Passed on.
    void setRenderTarget(int slot) override { engine->setRenderTarget(slot); }
    // The font's quads through this engine, then the selection restored.
    void drawText(float x, float y, const char* text, float r, float g, float b, float a) override {
        drawFontText(*this, selected, x, y, text, r, g, b, a);
    }

    // Starts counting afresh.
    void resetCounts() {
        quads = 0;
        textureSwitches = 0;
    }

    XGraphicEngine* engine;
    int selected = -1;
    long quads = 0;
    long textureSwitches = 0;
};

} // namespace ge
