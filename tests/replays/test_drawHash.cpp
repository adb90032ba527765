// The replay's null graphics engine hashes what the frames draw: any change
// in a call that can change the picture must change the hash, and quads that
// cover no pixel of the logical screen must not.

#include "graphics/XGraphicEngine.h"
#include "headless/NullGraphicEngine.h"
#include "headless/RecordingGraphicEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// One frame's calls, every argument a field that a case can change.
struct Drawing {
    float clearRed = 0.25f;
    int texture = 6;
    std::vector<ge::Quad> quads = {ge::makeQuad(10, 20, 16, 16), ge::makeQuad(100, 50, 32, 8)};
    std::string text = "SCORE 12";
    float textX = 160;
    float textY = 4;
    float textAlpha = 1;
    int renderTarget = 0;
};

void draw(ge::XGraphicEngine& engine, const Drawing& drawing) {
    engine.beginFrame();
    engine.clear(drawing.clearRed, 0, 0);
    engine.setTexture(drawing.texture);
    for (const ge::Quad& quad : drawing.quads)
        engine.drawQuad(quad);
    engine.drawText(drawing.textX, drawing.textY, drawing.text.c_str(), 1, 1, 1, drawing.textAlpha);
    engine.setRenderTarget(drawing.renderTarget);
    engine.endFrame();
}

std::uint64_t hashOf(const Drawing& drawing) {
    NullGraphicEngine engine(true);
    draw(engine, drawing);
    return engine.takeDrawHash();
}

float oneUlpUp(float value) {
    return std::nextafter(value, INFINITY);
}

struct Change {
    const char* what;
    std::function<void(Drawing&)> apply;
};

const Change changes[] = {
    {"the clear colour by one ulp", [](Drawing& d) { d.clearRed = oneUlpUp(d.clearRed); }},
    {"the texture slot", [](Drawing& d) { d.texture = 5; }},
    {"a vertex's x by one ulp",
     [](Drawing& d) { d.quads[1].vertices[2].x = oneUlpUp(d.quads[1].vertices[2].x); }},
    {"a vertex's y by one ulp",
     [](Drawing& d) { d.quads[0].vertices[3].y = oneUlpUp(d.quads[0].vertices[3].y); }},
    {"a vertex's colour", [](Drawing& d) { d.quads[0].vertices[1].colour = 0xFFFFFFFEu; }},
    {"a vertex's u by one ulp",
     [](Drawing& d) { d.quads[1].vertices[0].u = oneUlpUp(d.quads[1].vertices[0].u); }},
    {"a vertex's v by one ulp",
     [](Drawing& d) { d.quads[1].vertices[3].v = oneUlpUp(d.quads[1].vertices[3].v); }},
    {"the quads in another order", [](Drawing& d) { std::swap(d.quads[0], d.quads[1]); }},
    {"a quad fewer", [](Drawing& d) { d.quads.pop_back(); }},
    {"a quad that reaches one pixel in",
     [](Drawing& d) { d.quads.push_back(ge::makeQuad(-15, 100, 16, 16)); }},
    {"the text", [](Drawing& d) { d.text = "SCORE 13"; }},
    {"the text's x", [](Drawing& d) { d.textX = oneUlpUp(d.textX); }},
    {"the text's y", [](Drawing& d) { d.textY = 5; }},
    {"the text's colour", [](Drawing& d) { d.textAlpha = 0.5f; }},
    {"the render target", [](Drawing& d) { d.renderTarget = -1; }},
};

TEST(DrawHashTest, TheSameCallsHashEqual) {
    EXPECT_EQ(hashOf(Drawing{}), hashOf(Drawing{}));
}

TEST(DrawHashTest, AnyOneChangedCallChangesTheHash) {
    const std::uint64_t baseHash = hashOf(Drawing{});
    for (const Change& change : changes) {
        Drawing changed;
        change.apply(changed);
        EXPECT_NE(hashOf(changed), baseHash) << change.what;
    }
}

// Culled or not, a picture wholly beyond an edge of the 320 x 240 screen draws
// nothing, so the hash must not see it.
TEST(DrawHashTest, QuadsWhollyOffTheScreenAreLeftOut) {
    const std::uint64_t baseHash = hashOf(Drawing{});
    const ge::Quad offScreen[] = {
        ge::makeQuad(-16, 100, 16, 16), // left
        ge::makeQuad(320, 100, 16, 16), // right
        ge::makeQuad(100, -16, 16, 16), // above
        ge::makeQuad(100, 240, 16, 16), // below
    };
    for (const ge::Quad& quad : offScreen) {
        Drawing drawing;
        drawing.quads.insert(drawing.quads.begin() + 1, quad);
        EXPECT_EQ(hashOf(drawing), baseHash)
            << "quad at " << quad.vertices[0].x << ", " << quad.vertices[0].y;
    }
}

// The summary's hash covers all frames since the last take, frame by frame:
// a quad put off to the next frame is a different run of frames.
TEST(DrawHashTest, CoversEveryFrameSinceTheLastTakeAndStartsAfresh) {
    Drawing first;
    Drawing second;
    second.quads.clear();
    Drawing quadLater = first;
    quadLater.quads.pop_back();
    Drawing secondWithIt = second;
    secondWithIt.quads.push_back(first.quads.back());

    NullGraphicEngine engine(true);
    draw(engine, first);
    draw(engine, second);
    const std::uint64_t twoFrames = engine.takeDrawHash();
    draw(engine, quadLater);
    draw(engine, secondWithIt);
    EXPECT_NE(engine.takeDrawHash(), twoFrames);

    draw(engine, first);
    EXPECT_NE(engine.takeDrawHash(), twoFrames);
    draw(engine, first);
    draw(engine, second);
    EXPECT_EQ(engine.takeDrawHash(), twoFrames);
}

TEST(DrawHashTest, WithoutHashingNothingIsSeen) {
    NullGraphicEngine engine;
    const std::uint64_t nothing = engine.takeDrawHash();
    draw(engine, Drawing{});
    EXPECT_EQ(engine.takeDrawHash(), nothing);
    EXPECT_NE(hashOf(Drawing{}), nothing);
}

// The window replay puts the hashing engine in front of the real one: every
// call reaches the engine behind, off-screen quads too, and the hash is the
// one of the same calls drawn nowhere.
TEST(DrawHashTest, PassedOnCallsReachTheEngineBehindAndHashAsWithoutIt) {
    Drawing drawing;
    drawing.quads.push_back(ge::makeQuad(-16, 100, 16, 16));
    RecordingGraphicEngine behind;
    NullGraphicEngine front(behind);
    draw(front, drawing);

    EXPECT_EQ(front.takeDrawHash(), hashOf(drawing));
    RecordingGraphicEngine alone;
    draw(alone, drawing);
    EXPECT_EQ(behind.calls, alone.calls);
    EXPECT_EQ(behind.quads.size(), 3u);
}

} // namespace
