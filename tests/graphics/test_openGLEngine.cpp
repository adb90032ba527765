// The OpenGL engine in a real window (run under Xvfb): what it draws is read
// back from the frame buffer.
#include "graphics/TextLayout.h"
#include "graphics/ZGraphicEngineAdapter.h"
#include "graphics/ZGraphicEngineOpenGL.h"
#include "tests/graphics/OpenGLWindowFixture.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace {

struct WindowPixel {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const WindowPixel& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool near(const WindowPixel& a, const WindowPixel& b) {
    // Modulation by a vertex colour may round either way.
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// The colour of window pixel (x, y), counted from the top-left like the engine's coordinates.
WindowPixel pixelAt(int x, int y) {
    unsigned char rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, windowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

std::string readText(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

GLint boundTexture() {
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

} // namespace

using OpenGLEngine = InOpenGLWindow;

TEST_F(OpenGLEngine, StartsWithTheRenderTextureAndDeletesItsTexturesAtTheEnd) {
    EXPECT_NE(engine->textureId[0], 0u);
    EXPECT_EQ(engine->textureWidth[0], 512);
    EXPECT_EQ(engine->textureHeight[0], 256);
    EXPECT_EQ(engine->uScale[0], 1);
    EXPECT_EQ(engine->vScale[0], 1);
    for (int slot = 1; slot < 256; ++slot)
        ASSERT_EQ(engine->textureId[slot], 0u) << slot;
    EXPECT_EQ(engine->currentTexture, -1);
    EXPECT_EQ(engine->renderTarget, -1);
    EXPECT_EQ(engine->screenHeight, 480);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    load("Null", 5, 3, 2, distinctColour);
    const GLuint names[2] = {engine->textureId[0], engine->textureId[5]};
    engine.reset();
    EXPECT_FALSE(glIsTexture(names[0]));
    EXPECT_FALSE(glIsTexture(names[1]));
    EXPECT_EQ(readText("Log.txt"), "GE.message: Loading Graphic Engine...\n"
                                   "GE.message: Graphic Engine is ready!\n"
                                   "GE.message: Texture image5.bmp is loaded.\n"
                                   "GE.message: Graphic Engine is destroyed.\n");
}

TEST_F(OpenGLEngine, LoadTextureFillsTheSlotAndLeavesTheSelectionAlone) {
    load("Null", 5, 100, 30, distinctColour);
    EXPECT_NE(engine->textureId[5], 0u);
    EXPECT_EQ(engine->textureWidth[5], 128);
    EXPECT_EQ(engine->textureHeight[5], 32);
    EXPECT_EQ(engine->uScale[5], 0.78125f);
    EXPECT_EQ(engine->vScale[5], 0.9375f);
    EXPECT_EQ(engine->currentTexture, -1);
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, engine->textureId[5]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 128);
}

TEST_F(OpenGLEngine, SetTextureBindsOnlyWhenTheSlotChanges) {
    load("Null", 5, 2, 2, distinctColour);
    load("Null", 6, 2, 2, distinctColour);
    engine->setTexture(5);
    EXPECT_EQ(boundTexture(), GLint(engine->textureId[5]));
    // Bound behind the engine's back: selecting the same slot again must not rebind.
    glBindTexture(GL_TEXTURE_2D, 0);
    engine->setTexture(5);
    EXPECT_EQ(boundTexture(), 0);
    engine->setTexture(6);
    EXPECT_EQ(boundTexture(), GLint(engine->textureId[6]));
    engine->setTexture(-1);
    EXPECT_EQ(boundTexture(), 0);
    EXPECT_EQ(engine->currentTexture, -1);
}

TEST_F(OpenGLEngine, DrawsTintedTexturedQuadsTopDownAndBlendsAutoTransparency) {
    // Three pixels in a row: red, pure black (transparent with "Auto"), white.
    const Rgb pixels[3] = {{255, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    load("Auto", 6, 3, 1, [&](int x, int) { return pixels[x]; });
    engine->clear(0, 0, 1);
    engine->setTexture(6);
    ge::Quad quad = ge::makeQuad(30, 0, 30, 10);
    engine->drawQuad(ge::tintQuad(quad, 1, 0.5f, 1, 1));

    const WindowPixel expected[] = {{255, 0, 0}, {0, 0, 255}, {255, 127, 255}};
    for (int i = 0; i < 3; ++i) {
        const WindowPixel got = pixelAt(35 + 10 * i, 5);
        EXPECT_TRUE(near(got, expected[i])) << i << ": " << got;
    }
    // y 0 is the window's top edge; below the quad is the cleared background.
    EXPECT_TRUE(near(pixelAt(35, 0), expected[0])) << pixelAt(35, 0);
    EXPECT_TRUE(near(pixelAt(35, 10), WindowPixel{0, 0, 255})) << pixelAt(35, 10);
}

TEST_F(OpenGLEngine, DrawTextCentresGlyphsFromTheFontAndRestoresTheSelection) {
    // A 16 x 16 grid of 8 x 8 cells: only the cell of 'A' is lit.
    load("Auto", ge::fontSlot, 128, 128, [](int x, int y) {
        const bool cellOfA = x / 8 == 'A' % 16 && y / 8 == 'A' / 16;
        return cellOfA ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    });
    load("Null", 6, 2, 2, distinctColour);
    engine->setTexture(6);
    engine->clear(0, 0, 0);

    // "AB" at x 100: 'A' covers 91..103, 'B' (transparent) 98..110, rows 50..62.
    engine->drawText(100, 50, "AB", 0, 1, 0, 1);

    EXPECT_EQ(engine->currentTexture, 6);
    EXPECT_EQ(boundTexture(), GLint(engine->textureId[6]));
    EXPECT_TRUE(near(pixelAt(92, 51), WindowPixel{0, 255, 0})) << pixelAt(92, 51);
    EXPECT_TRUE(near(pixelAt(102, 61), WindowPixel{0, 255, 0})) << pixelAt(102, 61);
    EXPECT_TRUE(near(pixelAt(90, 55), WindowPixel{0, 0, 0})) << pixelAt(90, 55);
    EXPECT_TRUE(near(pixelAt(105, 55), WindowPixel{0, 0, 0})) << pixelAt(105, 55);
    EXPECT_TRUE(near(pixelAt(95, 63), WindowPixel{0, 0, 0})) << pixelAt(95, 63);
}

TEST_F(OpenGLEngine, TheAdapterShowsTheLogicalScreenScaledByTwo) {
    load("Null", 7, 1, 1, [](int, int) { return Rgb{255, 255, 255}; });
    ge::ZGraphicEngineAdapter adapter(engine.get(), 0, 0, windowWidth, windowHeight);

    adapter.beginFrame();
    adapter.clear(0, 0, 0);
    adapter.setTexture(7);
    const auto drawPixel = [&](float x, float y, float r, float g, float b) {
        ge::Quad quad = ge::makeQuad(x, y, 1, 1);
        adapter.drawQuad(ge::tintQuad(quad, r, g, b, 1));
    };
    drawPixel(0, 0, 1, 0, 0);     // top-left: red
    drawPixel(319, 239, 0, 1, 0); // bottom-right: green
    drawPixel(5, 2, 0, 0, 1);     // blue, near the top
    drawPixel(-50, 100, 1, 1, 1); // copied into the texture but outside the logical screen
    adapter.endFrame();

    const struct {
        int x, y;
        WindowPixel colour;
    } expected[] = {
        {0, 0, {255, 0, 0}},   {1, 1, {255, 0, 0}},     {2, 0, {0, 0, 0}},
        {0, 2, {0, 0, 0}},     {638, 478, {0, 255, 0}}, {639, 479, {0, 255, 0}},
        {637, 479, {0, 0, 0}}, {10, 4, {0, 0, 255}},    {11, 5, {0, 0, 255}},
        {12, 4, {0, 0, 0}},    {0, 200, {0, 0, 0}},
    };
    for (const auto& e : expected) {
        const WindowPixel got = pixelAt(e.x, e.y);
        EXPECT_TRUE(near(got, e.colour)) << e.x << "," << e.y << ": " << got;
    }
    EXPECT_EQ(engine->renderTarget, -1);
    EXPECT_EQ(engine->currentTexture, 0);
}
