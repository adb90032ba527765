#pragma once

#include "graphics/XGraphicEngine.h"

namespace ge {

// Maps the game's 320 x 240 logical screen into the window: during the frame
// it shifts all drawing into the part of the frame buffer that the render
// texture (slot 0) receives, and at the end it shows that part scaled over the
// view rectangle. Owns nothing.
class ZGraphicEngineAdapter final : public XGraphicEngine {
public:
    // Wraps engine; the present step fills the window rectangle viewX, viewY, viewWidth,
    // viewHeight.
    ZGraphicEngineAdapter(XGraphicEngine* engine, int viewX, int viewY, int viewWidth,
                          int viewHeight);

    // Starts the wrapped engine's frame with the render texture as target.
    void beginFrame() override;
    // Clears the whole window.
    void clear(float r, float g, float b) override;
    // Copies the frame buffer into the render texture and draws the logical screen over the view.
    void endFrame() override;
    // Forwarded unchanged.
    void setTexture(int slot) override;
    // Draws the quad shifted from logical to frame-buffer coordinates.
    void drawQuad(const Quad& quad) override;
    // Does nothing: the adapter alone decides the target.
    void setRenderTarget(int slot) override;
    // Draws the text shifted from logical to frame-buffer coordinates.
    void drawText(float x, float y, const char* text, float r, float g, float b, float a) override;

    XGraphicEngine* engine;
    int viewX;
    int viewY;
    int viewWidth;
    int viewHeight;
};

} // namespace ge
