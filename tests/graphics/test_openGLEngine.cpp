// The OpenGL engine in a real window (run under Xvfb): what it draws is read
// back from the frame buffer.
#include "graphics/TextLayout.h"
#include "graphics/ZGraphicEngineAdapter.h"
#include "graphics/ZGraphicEngineOpenGL.h"
#include "tests/graphics/OpenGLWindowFixture.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Alpha is left out, since the tests compare only the visible colour.
struct WindowPixel {
    int r, g, b;
};

// EXPECT_TRUE(near(...)) would report just "false"; with this the tests can add the colour they
// found.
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
    // OpenGL counts rows from the bottom, hence the turn: in a window 480 rows high, y 0 reads row
    // 479 and y 479 reads row 0.
    glReadPixels(x, windowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

// A file that cannot be opened gives an empty string, so the comparison with the expected text
// fails and shows the difference.
std::string readText(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Asks OpenGL and not the engine, so that the engine's currentTexture can be checked against what
// is really bound.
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
    // -1 stands for no texture selected here, and for the window as render target below.
    EXPECT_EQ(engine->currentTexture, -1);
    EXPECT_EQ(engine->renderTarget, -1);
    EXPECT_EQ(engine->screenHeight, 480);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    load("Null", 5, 3, 2, distinctColour);
    // Copied because the engine, and its textureId array with it, is gone after reset.
    const GLuint names[2] = {engine->textureId[0], engine->textureId[5]};
    engine.reset();
    // glIsTexture needs a current context, so the window has to outlive the engine.
    EXPECT_FALSE(glIsTexture(names[0]));
    EXPECT_FALSE(glIsTexture(names[1]));
    // Read after the reset, as the last line is written on destruction. The whole file is
    // compared, so one more or one fewer log line fails the test.
    EXPECT_EQ(readText("Log.txt"), "GE.message: Loading Graphic Engine...\n"
                                   "GE.message: Graphic Engine is ready!\n"
                                   "GE.message: Texture image5.bmp is loaded.\n"
                                   "GE.message: Graphic Engine is destroyed.\n");
}

// The slots' bookkeeping is the WebGL engine's too (TextureSlots): the render
// texture and images loaded through loadTexture, each a texture of its own,
// sized to powers of two, filtered nearest, with the image at its top-left.
TEST_F(OpenGLEngine, SlotsHoldTheRenderTextureAndEachLoadedImage) {
    const struct {
        int slot;
        int imageWidth, imageHeight; // 0: the render texture, made by the engine
        int textureWidth, textureHeight;
        float uScale, vScale;
    } slots[] = {
        {ge::RenderTextureSlot, 0, 0, 512, 256, 1, 1},
        {ge::FontSlot, 128, 128, 128, 128, 1, 1},
        {ge::SystemSlot, 100, 30, 128, 32, 0.78125f, 0.9375f},
        {ge::SpriteSlot, 101, 3, 128, 4, 0.7890625f, 0.75f},
        {255, 1, 1, 1, 1, 1, 1},
    };
    for (const auto& s : slots)
        if (s.imageWidth > 0)
            load("Null", s.slot, s.imageWidth, s.imageHeight, distinctColour);

    std::vector<GLuint> names;
    for (const auto& s : slots) {
        SCOPED_TRACE(s.slot);
        const GLuint name = engine->textureId[s.slot];
        ASSERT_NE(name, 0u);
        // names holds the slots seen so far, so a texture shared by two slots is found at the
        // second of them.
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << "a texture of its own";
        names.push_back(name);
        EXPECT_EQ(engine->textureWidth[s.slot], s.textureWidth);
        EXPECT_EQ(engine->textureHeight[s.slot], s.textureHeight);
        EXPECT_EQ(engine->uScale[s.slot], s.uScale);
        EXPECT_EQ(engine->vScale[s.slot], s.vScale);

        // Bound directly and not through setTexture, which would change currentTexture and spoil
        // the check after the loops that loading selects nothing.
        glBindTexture(GL_TEXTURE_2D, name);
        GLint width = 0, height = 0, minFilter = 0, magFilter = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(width, s.textureWidth);
        EXPECT_EQ(height, s.textureHeight);
        EXPECT_EQ(minFilter, GL_NEAREST);
        EXPECT_EQ(magFilter, GL_NEAREST);
        // The render texture has no source image to compare its texels with.
        if (s.imageWidth == 0)
            continue;
        // glGetTexImage returns the whole texture, padding included, so the buffer is sized by the
        // texture and not by the image.
        std::vector<unsigned char> texels(std::size_t(width) * std::size_t(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // The image's top-left and bottom-right pixels, opaque, the top row first.
        for (const auto& [x, y] : {std::pair{0, 0}, {s.imageWidth - 1, s.imageHeight - 1}}) {
            // The stride is the texture's width. The bottom-right pixel (99, 29) of the 100 x 30
            // image is texel 29 * 128 + 99 = 3811, at byte 15244.
            const unsigned char* texel = &texels[(std::size_t(y) * std::size_t(width) + x) * 4];
            const Rgb colour = distinctColour(x, y);
            EXPECT_EQ(texel[0], colour.red) << x << "," << y;
            EXPECT_EQ(texel[1], colour.green) << x << "," << y;
            EXPECT_EQ(texel[2], colour.blue) << x << "," << y;
            EXPECT_EQ(texel[3], 255) << x << "," << y;
        }
    }
    // Slots outside the table must still be empty, which shows that a load fills no slot but its
    // own.
    for (int slot = 0; slot < ge::TextureSlots::slotCount; ++slot) {
        const bool filled = std::any_of(std::begin(slots), std::end(slots),
                                        [slot](const auto& s) { return s.slot == slot; });
        if (!filled) {
            ASSERT_EQ(engine->textureId[slot], 0u) << slot;
        }
    }
    EXPECT_EQ(engine->currentTexture, -1) << "loading selects nothing";
    EXPECT_EQ(engine->renderTarget, -1);

    engine->deleteTextures();
    for (const auto& s : slots)
        EXPECT_EQ(engine->textureId[s.slot], 0u) << s.slot;
    // glIsTexture is also false for a name that was never bound. These were all bound in the loop
    // above, so false does mean deleted.
    for (GLuint name : names)
        EXPECT_FALSE(glIsTexture(name)) << name;
}

// setTexture compares the slot with currentTexture and skips the bind when they match. Code that
// binds a texture directly therefore leaves the two out of step until another slot is selected.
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
    // Slot 6 is bound at this point, so the 0 read next comes from setTexture(-1) unbinding it.
    engine->setTexture(-1);
    EXPECT_EQ(boundTexture(), 0);
    EXPECT_EQ(engine->currentTexture, -1);
}

TEST_F(OpenGLEngine, DrawsTintedTexturedQuadsTopDownAndBlendsAutoTransparency) {
    // Three pixels in a row: red, pure black (transparent with "Auto"), white.
    const Rgb pixels[3] = {{255, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    // Three texels are stored in a texture 4 wide, with uScale 0.75. The engine has to scale the
    // quad's u by it: otherwise each texel would cover 7.5 pixels instead of 10, and the empty
    // fourth one would show.
    load("Auto", 6, 3, 1, [&](int x, int) { return pixels[x]; });
    engine->clear(0, 0, 1);
    engine->setTexture(6);
    ge::Quad quad = ge::makeQuad(30, 0, 30, 10);
    engine->drawQuad(ge::tintQuad(quad, 1, 0.5f, 1, 1));

    // Only green is halved. Red has none and stays as it is, the transparent black lets the blue
    // background through, and white turns to 255, 127, 255.
    const WindowPixel expected[] = {{255, 0, 0}, {0, 0, 255}, {255, 127, 255}};
    for (int i = 0; i < 3; ++i) {
        // The middle of each 10-pixel texel: x 35, 45 and 55.
        const WindowPixel got = pixelAt(35 + 10 * i, 5);
        EXPECT_TRUE(near(got, expected[i])) << i << ": " << got;
    }
    // y 0 is the window's top edge; below the quad is the cleared background.
    EXPECT_TRUE(near(pixelAt(35, 0), expected[0])) << pixelAt(35, 0);
    // The quad covers rows 0 to 9, so row 10 is the first one below it.
    EXPECT_TRUE(near(pixelAt(35, 10), WindowPixel{0, 0, 255})) << pixelAt(35, 10);
}

TEST_F(OpenGLEngine, DrawTextCentresGlyphsFromTheFontAndRestoresTheSelection) {
    // A 16 x 16 grid of 8 x 8 cells: only the cell of 'A' is lit.
    load("Auto", ge::FontSlot, 128, 128, [](int x, int y) {
        // 'A' is 65, so its cell is column 65 % 16 = 1 and row 65 / 16 = 4: texels 8 to 15 across
        // and 32 to 39 down.
        const bool cellOfA = x / 8 == 'A' % 16 && y / 8 == 'A' / 16;
        return cellOfA ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    });
    load("Null", 6, 2, 2, distinctColour);
    // Selected before the text is drawn, so that going back to slot 6 can be told from staying on
    // the font.
    engine->setTexture(6);
    engine->clear(0, 0, 0);

    // "AB" at x 100: 'A' covers 91..103, 'B' (transparent) 98..110, rows 50..62.
    engine->drawText(100, 50, "AB", 0, 1, 0, 1);

    EXPECT_EQ(engine->currentTexture, 6);
    EXPECT_EQ(boundTexture(), GLint(engine->textureId[6]));
    EXPECT_TRUE(near(pixelAt(92, 51), WindowPixel{0, 255, 0})) << pixelAt(92, 51);
    // Column 102 lies under 'B' as well, whose transparent cell must not cover the 'A' drawn
    // before it.
    EXPECT_TRUE(near(pixelAt(102, 61), WindowPixel{0, 255, 0})) << pixelAt(102, 61);
    EXPECT_TRUE(near(pixelAt(90, 55), WindowPixel{0, 0, 0})) << pixelAt(90, 55);
    // Inside 'B' but right of 'A', so nothing may be lit here.
    EXPECT_TRUE(near(pixelAt(105, 55), WindowPixel{0, 0, 0})) << pixelAt(105, 55);
    EXPECT_TRUE(near(pixelAt(95, 63), WindowPixel{0, 0, 0})) << pixelAt(95, 63);
}

TEST_F(OpenGLEngine, TheAdapterShowsTheLogicalScreenScaledByTwo) {
    // A single white texel, so the tint alone decides the colour of each point drawn.
    load("Null", 7, 1, 1, [](int, int) { return Rgb{255, 255, 255}; });
    ge::ZGraphicEngineAdapter adapter(engine.get(), 0, 0, windowWidth, windowHeight);

    // Drawing has to stay between beginFrame and endFrame: the first sends it to the render
    // texture, the second puts the result in the window.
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

    // Logical point (x, y) fills the 2 x 2 block at (2x, 2y): (319, 239) gives 638 to 639 by 478
    // to 479. The black neighbours show that a block is neither larger nor blurred. At (0, 200),
    // level with the point drawn at x -50, nothing may have leaked in.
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
    // endFrame leaves the render texture selected, so a caller has to select its own texture again
    // before drawing.
    EXPECT_EQ(engine->currentTexture, 0);
}
