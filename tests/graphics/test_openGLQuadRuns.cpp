// The OpenGL engine leaves texturing on between quads so that the driver gets
// them in batches. The picture must stay exactly the one of drawing every quad
// on its own (texturing on, the polygon, texturing off): a crowded scene with
// texture switches, tints, transparency, overlaps and text is drawn both ways
// in a real window (under Xvfb) and the frame buffers are compared byte for byte.
#include "graphics/TextLayout.h"
#include "graphics/ZGraphicEngineOpenGL.h"
#include "tests/graphics/OpenGLWindowFixture.h"

#include <memory>
#include <random>
#include <vector>

namespace {

std::vector<unsigned char> readFrameBuffer() {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(windowWidth) * windowHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// One step of the scene: a quad from a slot, or a line of text.
struct SceneStep {
    int slot;
    ge::Quad quad;
    bool isText;
    float textX, textY;
};

std::vector<SceneStep> crowdedScene() {
    std::mt19937 random(3);
    const int slots[] = {5, 6, 6, 6, 7};
    std::vector<SceneStep> steps;
    for (int i = 0; i < 400; ++i) {
        SceneStep step{};
        step.slot = slots[random() % 5];
        const float x = static_cast<float>(static_cast<int>(random() % 700) - 30) / 2.0f * 2.0f;
        const float y = static_cast<float>(static_cast<int>(random() % 520) - 20);
        const float size = static_cast<float>(8 + random() % 40);
        step.quad = ge::makeQuad(x, y, size, size * 0.75f);
        if (random() % 3 == 0)
            ge::tintQuad(step.quad, 1, 0.5f, static_cast<float>(random() % 100) / 100.0f,
                         static_cast<float>(random() % 100) / 100.0f);
        if (random() % 4 == 0) // a slanted band, like the hose
            step.quad.vertices[2].x += 12, step.quad.vertices[3].x += 12;
        step.isText = random() % 25 == 0;
        step.textX = x;
        step.textY = y;
        steps.push_back(step);
    }
    return steps;
}

// Every quad on its own, as the engine drew them before batching.
void drawQuadAlone(const ge::ZGraphicEngineOpenGL& engine, int slot, const ge::Quad& quad) {
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_POLYGON);
    for (int corner : {0, 1, 3, 2}) {
        const ge::QuadVertex& vertex = quad.vertices[corner];
        const std::uint32_t colour = vertex.colour;
        glColor4f(float((colour >> 16) & 255) / 255, float((colour >> 8) & 255) / 255,
                  float(colour & 255) / 255, float(colour >> 24) / 255);
        glTexCoord2f(vertex.u * engine.uScale[slot], vertex.v * engine.vScale[slot]);
        glVertex2f(vertex.x, engine.screenHeight - vertex.y);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

} // namespace

class OpenGLQuadRuns : public InOpenGLWindow {
protected:
    void SetUp() override {
        InOpenGLWindow::SetUp();
        // Images of sizes that are no powers of two, so the slots' scales differ;
        // black is transparent in the "Auto" ones.
        load("Auto", ge::FontSlot, 128, 128, [](int x, int y) {
            return (x / 3 + y / 5) % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
        });
        load("Null", 5, 24, 10, distinctColour);
        load("Auto", 6, 37, 29, [](int x, int y) {
            return (x + y) % 3 ? Rgb{static_cast<unsigned char>(x * 6), 200, 40} : Rgb{0, 0, 0};
        });
        load("Auto", 7, 5, 3, distinctColour);
    }
};

TEST_F(OpenGLQuadRuns, QuadsInRowsGiveThePictureOfQuadsDrawnAlone) {
    const std::vector<SceneStep> scene = crowdedScene();

    engine->clear(0.1f, 0.2f, 0.3f);
    for (const SceneStep& step : scene) {
        engine->setTexture(step.slot);
        engine->drawQuad(step.quad);
        if (step.isText)
            engine->drawText(step.textX, step.textY, "Hello, street!", 1, 0.5f, 0.25f, 0.94f);
    }
    const std::vector<unsigned char> batched = readFrameBuffer();

    engine->clear(0.1f, 0.2f, 0.3f);
    for (const SceneStep& step : scene) {
        glBindTexture(GL_TEXTURE_2D, engine->textureId[step.slot]);
        drawQuadAlone(*engine, step.slot, step.quad);
        if (step.isText) {
            glBindTexture(GL_TEXTURE_2D, engine->textureId[ge::FontSlot]);
            for (const ge::Quad& glyph :
                 ge::layoutText(step.textX, step.textY, "Hello, street!", 1, 0.5f, 0.25f, 0.94f))
                drawQuadAlone(*engine, ge::FontSlot, glyph);
        }
    }
    const std::vector<unsigned char> alone = readFrameBuffer();

    std::size_t differing = 0;
    for (std::size_t i = 0; i < alone.size(); ++i)
        differing += batched[i] != alone[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "bytes of the frame buffer that differ";
    std::size_t background = 0;
    for (std::size_t i = 0; i < alone.size(); i += 4)
        background += alone[i + 2] == 77 ? 1 : 0; // the clear colour's blue, 0.3
    EXPECT_LT(background, alone.size() / 4 / 2) << "the scene covers most of the window";
}
