// drawRecordedFrame, which both graphics engines draw the browser test's frame
// with: the shells' start-up, then exactly the recorded frames up to the one
// asked for, each as the headless host plays it, without a frame-rate text.

#include "headless/HeadlessHost.h"
#include "headless/RecordingGraphicEngine.h"
#include "tools/replay/InputRecording.h"
#include "tools/replay/recordedFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Leaves the title screen with SPACE, walks right for a while, then holds A:
// the frames differ from each other.
InputRecording walkingRun() {
    InputRecording recording;
    recording.seed = 7;
    HeldKeys space;
    space.set(ie::KeySpace, true);
    HeldKeys right;
    right.set(ie::KeyRight, true);
    HeldKeys mount;
    mount.set(ie::KeyA, true);
    recording.frames.assign(5, HeldKeys());
    recording.frames.push_back(space);
    recording.frames.insert(recording.frames.end(), 40, right);
    recording.frames.insert(recording.frames.end(), 20, mount);
    return recording;
}

// What the last frame drew, in order: its texture choices, its quads and
// texts with their places moved by (dx, dy), its clears (the render target
// switches are the adapter's alone).
std::vector<std::string> lastFrame(const RecordingGraphicEngine& graphics, float dx, float dy) {
    const auto isText = [](const std::string& call) { return call.rfind("text ", 0) == 0; };
    const auto begin = std::find(graphics.calls.rbegin(), graphics.calls.rend(), "begin").base();
    auto quad = std::count(graphics.calls.begin(), begin, "quad");
    auto text = std::count_if(graphics.calls.begin(), begin, isText);
    std::vector<std::string> drawn;
    for (auto call = begin; call != graphics.calls.end(); ++call) {
        if (call->rfind("target", 0) == 0)
            continue;
        std::string line = *call;
        if (*call == "quad") {
            for (const ge::QuadVertex& corner : graphics.quads[std::size_t(quad++)].quad.vertices)
                line += " " + std::to_string(corner.x + dx) + "," + std::to_string(corner.y + dy) +
                        " " + std::to_string(corner.colour) + " " + std::to_string(corner.u) + "," +
                        std::to_string(corner.v);
        } else if (isText(*call)) {
            const RecordingGraphicEngine::DrawnText& drawnText =
                graphics.texts[std::size_t(text++)];
            line +=
                " at " + std::to_string(drawnText.x + dx) + "," + std::to_string(drawnText.y + dy);
        }
        drawn.push_back(line);
    }
    return drawn;
}

struct Load {
    std::string alphaMode;
    int slot;
    std::string path;
    bool operator==(const Load& other) const {
        return alphaMode == other.alphaMode && slot == other.slot && path == other.path;
    }
};

TEST(RecordedFrameTest, DrawsTheStartUpThenTheFramesUpToTheOneAskedFor) {
    const InputRecording recording = walkingRun();
    for (int frame : {1, 30, 47, 66}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        RecordingGraphicEngine graphics;
        std::vector<Load> loads;
        std::string error;
        ASSERT_TRUE(drawRecordedFrame(
            recording, frame, graphics,
            [&loads](const char* alphaMode, int slot, const char* path) {
                loads.push_back({alphaMode, slot, path});
            },
            error));
        EXPECT_EQ(loads, (std::vector<Load>{{"Auto", ge::FontSlot, "../gfx/font.bmp"},
                                            {"Null", ge::SystemSlot, "../gfx/system.bmp"},
                                            {"Auto", ge::SpriteSlot, "../gfx/gfx.bmp"}}));
        // The loading screen, then one frame each.
        EXPECT_EQ(std::count(graphics.calls.begin(), graphics.calls.end(), "end"), frame + 1);

        // The same frame as the headless host alone draws it after the same
        // keys, then the adapter's present: the render texture over the view.
        RecordingGraphicEngine expected;
        {
            HeadlessHost host(HeadlessHost::sameSeed(recording.seed), expected);
            for (int played = 0; played < frame; ++played)
                host.playFrame(recording.frames[std::size_t(played)]);
        }
        // The adapter draws the logical screen 96, 8 into the frame buffer.
        const std::vector<std::string> shifted = lastFrame(expected, 96, 8);
        std::vector<std::string> drawn = lastFrame(graphics, 0, 0);
        ASSERT_GE(drawn.size(), 4u);
        const std::vector<std::string> present(drawn.end() - 4, drawn.end() - 1);
        EXPECT_EQ(present[0], "texture 0");
        EXPECT_EQ(present[1], "clear");
        EXPECT_EQ(present[2].rfind("quad ", 0), 0u);
        drawn.erase(drawn.end() - 4, drawn.end() - 1);
        EXPECT_EQ(drawn, shifted);
        for (const std::string& call : graphics.calls)
            EXPECT_EQ(call.find("fps"), std::string::npos) << call;
    }
}

TEST(RecordedFrameTest, AFrameTheRunDoesNotHaveIsRefusedBeforeAnythingIsDrawn) {
    const InputRecording recording = walkingRun();
    for (int frame : {0, -1, 67}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        RecordingGraphicEngine graphics;
        int loads = 0;
        std::string error;
        EXPECT_FALSE(drawRecordedFrame(
            recording, frame, graphics, [&loads](const char*, int, const char*) { ++loads; },
            error));
        EXPECT_EQ(error, "the recording has 66 frames, no frame " + std::to_string(frame));
        EXPECT_TRUE(graphics.calls.empty());
        EXPECT_EQ(loads, 0);
    }
}

} // namespace
