#include "graphics/ZGraphicEngineAdapter.h"

namespace ge {

namespace {

// Where the logical screen's origin lies in the frame buffer: inside the
// 512 x 256 region at the window's top-left that the render texture receives.
const float offsetX = 96;
const float offsetY = 8;

// The logical screen's part of the render texture: columns 96..416 of 512, rows 8..248 of 256.
const float presentedLeft = 0.1875f;
const float presentedRight = 0.8125f;
const float presentedTop = 0.03125f;
const float presentedBottom = 0.96875f;

} // namespace

ZGraphicEngineAdapter::ZGraphicEngineAdapter(XGraphicEngine* engine, int viewX, int viewY,
                                             int viewWidth, int viewHeight)
    : engine(engine), viewX(viewX), viewY(viewY), viewWidth(viewWidth), viewHeight(viewHeight) {}

void ZGraphicEngineAdapter::beginFrame() {
    engine->beginFrame();
    engine->setRenderTarget(RenderTextureSlot);
}

void ZGraphicEngineAdapter::clear(float r, float g, float b) {
    engine->clear(r, g, b);
}

void ZGraphicEngineAdapter::endFrame() {
    engine->setRenderTarget(-1);
    engine->setTexture(RenderTextureSlot);
    engine->clear(0, 0, 0);
    Quad quad = makeTexturedQuad(float(viewX), float(viewY), float(viewWidth), float(viewHeight),
                                 presentedLeft, presentedTop, presentedRight, presentedBottom);
    // The copied texture holds the lowest frame-buffer row first; flipping the quad undoes that.
    mirrorQuad(quad, MirrorUpsideDown);
    engine->drawQuad(quad);
    engine->endFrame();
}

void ZGraphicEngineAdapter::setTexture(int slot) {
    engine->setTexture(slot);
}

void ZGraphicEngineAdapter::drawQuad(const Quad& quad) {
    Quad shifted = quad;
    for (QuadVertex& vertex : shifted.vertices) {
        vertex.x = vertex.x + offsetX;
        vertex.y = vertex.y + offsetY;
    }
    engine->drawQuad(shifted);
}

void ZGraphicEngineAdapter::setRenderTarget(int) {}

void ZGraphicEngineAdapter::drawText(float x, float y, const char* text, float r, float g, float b,
                                     float a) {
    engine->drawText(x + offsetX, y + offsetY, text, r, g, b, a);
}

} // namespace ge
