// drenchwick-frame: draws one frame of a recorded run with the desktop's
// OpenGL engine in a real window, without the frame-rate text, and writes its
// 640 x 480 pixels as a binary PPM. The browser test compares it with the
// same frame drawn by the WebGL engine. Run it from a folder one level below
// the project root (it opens ../gfx/*.bmp as the game does), with a display.

#include "graphics/ZGraphicEngineOpenGL.h"
#include "shell/DrawingWindow.h"
#include "shell/GameHost.h"
#include "tools/replay/InputRecording.h"
#include "tools/replay/recordedFrame.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const usage =
    "usage: drenchwick-frame RECORDING FRAME OUT.ppm\n"
    "  draws frame FRAME (1 for the first) of RECORDING in an OpenGL window\n"
    "  and writes it to OUT.ppm; run it from the build folder with a display\n";

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs(usage, stderr);
        return 2;
    }
    char* end = nullptr;
    const long frame = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || frame < 1 || frame > maxRecordingFrames) {
        std::fputs(usage, stderr);
        return 2;
    }
    InputRecording recording;
    std::string error;
    if (!readRecordingFile(argv[1], recording, error)) {
        std::fprintf(stderr, "drenchwick-frame: %s\n", error.c_str());
        return 2;
    }

    DrawingWindow window("Drenchwick frame");
    window.show();
    std::vector<unsigned char> rgb;
    bool drawn = false;
    // Everything happens in the window's first draw, where its context is current.
    window.drawThroughToolkit([&] {
        openGLEngine = new ge::ZGraphicEngineOpenGL(GameHost::viewWidth, GameHost::viewHeight);
        drawn = drawRecordedFrame(recording, int(frame), *openGLEngine, loadTexture, error);
        if (drawn)
            openGLEngine->readFrame(rgb);
        delete openGLEngine;
        openGLEngine = nullptr;
    });
    if (!drawn) {
        std::fprintf(stderr, "drenchwick-frame: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!writePpm(argv[3], GameHost::viewWidth, GameHost::viewHeight, rgb)) {
        std::fprintf(stderr, "drenchwick-frame: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("drenchwick-frame: frame %ld of %s written to %s\n", frame, argv[1], argv[3]);
    return 0;
}
