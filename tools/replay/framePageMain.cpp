// The browser's side of drenchwick-frame: a program for a test page that
// draws one frame of a recorded run with the WebGL engine on the page's
// canvas (#canvas, 640 x 480), without the frame-rate text, and hands its
// pixels to the page. The page calls drawFrameForPage with the recording's
// text once the program has started; the game's images are packed at
// /game/gfx and the program runs in /game/run, as the page's game does.

#include "shell/GameHost.h"
#include "tools/replay/InputRecording.h"
#include "tools/replay/recordedFrame.h"
#include "web/ZGraphicEngineWebGL.h"
#include "web/webGLContext.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<unsigned char> pixels;

} // namespace

// Draws frame number frame (1 for the first) of the recording (its text form,
// tools/replay/InputRecording.h) and returns its 640 x 480 pixels, three bytes each, the top row
// first, in the program's memory; null, with the reason on the error stream, when the run cannot
// give that frame.
extern "C" unsigned char* drawFrameForPage(const char* recordingText, int frame) {
    InputRecording recording;
    std::string error;
    std::istringstream text(recordingText);
    if (!readRecording(text, recording, error)) {
        std::fprintf(stderr, "drawFrameForPage: %s\n", error.c_str());
        return nullptr;
    }
    // A fresh engine for every call: each loads its textures once.
    static const int context = createWebGLContext("#canvas");
    (void)context;
    delete webGLEngine;
    webGLEngine = new ge::ZGraphicEngineWebGL(GameHost::viewWidth, GameHost::viewHeight);
    // All the frames in this one call: the canvas is read before the browser
    // shows (and may clear) it.
    if (!drawRecordedFrame(recording, frame, *webGLEngine, loadWebGLTexture, error)) {
        std::fprintf(stderr, "drawFrameForPage: %s\n", error.c_str());
        return nullptr;
    }
    webGLEngine->readFrame(pixels);
    return pixels.data();
}

int main() {
    mkdir("/game/run", 0755);
    if (chdir("/game/run") != 0) {
        std::fputs("drenchwick-frame: cannot enter /game/run\n", stderr);
        return 1;
    }
    std::puts("drenchwick-frame: ready");
    return 0;
}
