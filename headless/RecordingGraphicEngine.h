#pragma once

#include "graphics/XGraphicEngine.h"

#include <string>
#include <vector>

// A graphics engine that draws nothing and remembers every call, so that tests
// can check what a frame drew, in which order and with which texture.
class RecordingGraphicEngine : public ge::XGraphicEngine {
public:
    struct DrawnQuad {
        ge::Quad quad;
        int texture; // the slot selected when the quad was drawn
    };
    struct DrawnText {
        float x, y;
        std::string text;
        float r, g, b, a;
    };
    // Every call in order, as a short tag: "quad", "text", "texture 6", "begin", ...
    std::vector<std::string> calls;
    std::vector<DrawnQuad> quads;
    std::vector<DrawnText> texts;
    struct ClearColour {
        float r, g, b;
    };
    std::vector<ClearColour> clears; // the colour of every clear, in order
    int texture = -1;
    int textureSwitches = 0;

    void beginFrame() override { calls.push_back("begin"); }
    void clear(float r, float g, float b) override {
        clears.push_back({r, g, b});
        calls.push_back("clear");
    }
    void endFrame() override { calls.push_back("end"); }
    void setTexture(int slot) override {
        if (slot != texture)
            ++textureSwitches;
        texture = slot;
        calls.push_back("texture " + std::to_string(slot));
    }
    void drawQuad(const ge::Quad& quad) override {
        quads.push_back({quad, texture});
        calls.push_back("quad");
    }
    void setRenderTarget(int slot) override { calls.push_back("target " + std::to_string(slot)); }
    void drawText(float x, float y, const char* text, float r, float g, float b, float a) override {
        texts.push_back({x, y, text, r, g, b, a});
        calls.push_back(std::string("text ") + text);
    }

    void reset() { *this = RecordingGraphicEngine(); }

    // The texts drawn, in order.
    std::vector<std::string> textLines() const {
        std::vector<std::string> lines;
        for (const DrawnText& t : texts)
            lines.push_back(t.text);
        return lines;
    }
    bool hasText(const std::string& text) const {
        for (const DrawnText& t : texts)
            if (t.text == text)
                return true;
        return false;
    }
};
