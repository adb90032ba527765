#pragma once

#include "graphics/XGraphicEngine.h"
#include "headless/Fnv1aHash.h"

#include <cstdint>
#include <string>

// A graphics engine that draws nothing: the game runs its whole frame, scene
// and HUD included, without a window. The headless host's engine.
//
// With hashing on (the replay's choice; the soak and the benchmarks leave it
// off, as it costs time per quad), every call is folded into a running 64-bit
// FNV-1a hash of what the frames drew: each call's kind and its arguments,
// floats by their exact bits, in call order. Quads lying wholly outside the
// 320 x 240 logical screen are left out: they change no pixel, and leaving
// them out makes the hash one of the picture, alike whether hidden scene items
// are culled or not.
//
// Given an engine to pass every call on to, it draws after all: the window
// replay hashes the very calls that its real window draws, so its hashes can
// be compared with the headless replay's.
class NullGraphicEngine final : public ge::XGraphicEngine {
public:
    // Draws nothing; with hashing, hashes what it is asked to draw.
    explicit NullGraphicEngine(bool hashing = false) : hashing(hashing) {}
    // Hashes every call, then passes it on to drawWith (not owned).
    explicit NullGraphicEngine(ge::XGraphicEngine& drawWith) : hashing(true), passOn(&drawWith) {}

    // Hashed: the frame's start, so that frames do not run together.
    void beginFrame() override {
        if (passOn)
            passOn->beginFrame();
        if (hashing)
            addCall(Call::BeginFrame);
    }
    // Hashed: the colour.
    void clear(float r, float g, float b) override {
        if (passOn)
            passOn->clear(r, g, b);
        if (!hashing)
            return;
        addCall(Call::Clear);
        hash.add(r);
        hash.add(g);
        hash.add(b);
    }
    // Hashed: the frame's end.
    void endFrame() override {
        if (passOn)
            passOn->endFrame();
        if (hashing)
            addCall(Call::EndFrame);
    }
    // Hashed: the slot.
    void setTexture(int slot) override {
        if (passOn)
            passOn->setTexture(slot);
        if (!hashing)
            return;
        addCall(Call::SetTexture);
        hash.add(static_cast<std::int32_t>(slot));
    }
    // Hashed unless wholly off the screen: every vertex's place, colour and u, v.
    void drawQuad(const ge::Quad& quad) override {
        if (passOn)
            passOn->drawQuad(quad);
        if (!hashing || isOffScreen(quad))
            return;
        addCall(Call::DrawQuad);
        for (const ge::QuadVertex& vertex : quad.vertices) {
            hash.add(vertex.x);
            hash.add(vertex.y);
            hash.add(vertex.colour);
            hash.add(vertex.u);
            hash.add(vertex.v);
        }
    }
    // Hashed: the slot.
    void setRenderTarget(int slot) override {
        if (passOn)
            passOn->setRenderTarget(slot);
        if (!hashing)
            return;
        addCall(Call::SetRenderTarget);
        hash.add(static_cast<std::int32_t>(slot));
    }
    // Hashed: the place, the text and the colour.
    void drawText(float x, float y, const char* text, float r, float g, float b, float a) override {
        if (passOn)
            passOn->drawText(x, y, text, r, g, b, a);
        if (!hashing)
            return;
        addCall(Call::DrawText);
        hash.add(x);
        hash.add(y);
        hash.add(std::string(text));
        hash.add(r);
        hash.add(g);
        hash.add(b);
        hash.add(a);
    }

    // The hash of every call since the last take (or since construction),
    // and a fresh start for the next. Without hashing, the hash of nothing.
    std::uint64_t takeDrawHash() {
        const std::uint64_t drawn = hash.value();
        hash = Fnv1aHash();
        return drawn;
    }

private:
    enum class Call : std::uint32_t {
        BeginFrame = 1,
        Clear,
        EndFrame,
        SetTexture,
        DrawQuad,
        SetRenderTarget,
        DrawText,
    };

    void addCall(Call call) { hash.add(static_cast<std::uint32_t>(call)); }

    // True when every corner lies beyond the same edge of the logical screen.
    static bool isOffScreen(const ge::Quad& quad) {
        bool left = true, right = true, above = true, below = true;
        for (const ge::QuadVertex& vertex : quad.vertices) {
            left = left && vertex.x <= 0.0f;
            right = right && vertex.x >= screenWidth;
            above = above && vertex.y <= 0.0f;
            below = below && vertex.y >= screenHeight;
        }
        return left || right || above || below;
    }

    static constexpr float screenWidth = 320.0f;
    static constexpr float screenHeight = 240.0f;

    bool hashing;
    ge::XGraphicEngine* passOn = nullptr;
    Fnv1aHash hash;
};
