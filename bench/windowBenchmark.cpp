// drenchwick-window-bench: the game in a real 640 x 480 OpenGL window. First
// the start-up the way the shell does it (window shown, input, graphics with
// the three images, sound, the first Game, the first frame drawn), timed step
// by step; then a few hundred frames of play on the street of a long run at
// 1,000 and 10,000 zombies: the median, 99th percentile and worst of a frame's
// drawing (gameFrame, the frame-rate text, the adapter's endFrame, glFinish)
// and the quads and texture switches per frame. Run it from a folder one level
// below the project root (the build folder): it opens ../gfx/*.bmp as the
// game does.

#include "bench/frameTiming.h"
#include "bench/longRunPlay.h"
#include "game/engines.h"
#include "graphics/ZGraphicEngineOpenGL.h"
#include "headless/CountingGraphicEngine.h"
#include "headless/HeadlessHost.h"
#include "input/InputEngineFLTK13.h"
#include "shell/DrawingWindow.h"
#include "shell/GameHost.h"
#include "shell/platform.h"
#include "sound/ZSoundEngineOpenAL.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Engines {
    ie::InputEngineFLTK13* fltkInput = nullptr;
    ge::CountingGraphicEngine* counter = nullptr;
    se::ZSoundEngineOpenAL* sound = nullptr;
    // The shell's own start-up, frame and end; its graphics count through counter.
    GameHost host;
};

// The moments of the start-up, each after a step, in order.
struct StartUpSteps {
    std::vector<std::pair<const char*, Clock::time_point>> marks;
    void mark(const char* step) { marks.push_back({step, Clock::now()}); }
};

// The shell's first draw: the input engines, then the graphics with the
// loading screen between the font and the other two images. The host loads
// the font, draws the loading screen and loads the two others; the marks go
// between its loads, each drawing finished on the spot to tell them apart.
void setUpInputAndGraphics(Engines& engines, StartUpSteps& steps) {
    engines.fltkInput = new ie::InputEngineFLTK13();
    openGLEngine = new ge::ZGraphicEngineOpenGL(GameHost::viewWidth, GameHost::viewHeight);
    engines.counter = new ge::CountingGraphicEngine(openGLEngine);
    int loads = 0;
    const auto loadAndMark = [&](const char* alphaMode, int slot, const char* path) {
        if (loads == 1) {
            glFinish();
            steps.mark("loading screen (the first drawing)");
        }
        loadTexture(alphaMode, slot, path);
        if (++loads == 1) {
            glFinish();
            steps.mark("input, graphic engine, font image");
        }
    };
    engines.host.startInputAndGraphics(*engines.fltkInput, *engines.counter, loadAndMark);
    glFinish();
    steps.mark("panel and sprite images");
}

// The shell's second draw: the sound engine with the music's track, the first Game.
void setUpSoundAndGame(Engines& engines, StartUpSteps& steps) {
    engines.sound = new se::ZSoundEngineOpenAL();
    steps.mark("sound engine");
    engines.host.startSoundAndGame(*engines.sound, [&engines](int track, const char* path) {
        engines.sound->musicFiles[track] = path;
    });
    steps.mark("music track, first Game");
}

// The figure of the window's frame-rate read-out, drawn over every frame.
float steadyFrameRate() {
    return 60;
}

// The first game frame as the window draws it, finished on the GPU.
void drawFirstFrame(Engines& engines) {
    engines.host.frameRate = steadyFrameRate;
    engines.host.playFrame();
    glFinish();
}

// Milliseconds from the launch time that tools/bench.sh puts into
// DRENCHWICK_LAUNCH_NS (date +%s%N just before it starts the program), or -1.
double millisecondsSinceLaunch() {
    const char* launch = std::getenv("DRENCHWICK_LAUNCH_NS");
    if (!launch)
        return -1;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const double nowNs = static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
    return (nowNs - std::strtod(launch, nullptr)) / 1e6;
}

void measureStartUp(DrawingWindow& window, Engines& engines, Clock::time_point mainEntered,
                    double launchToMain) {
    StartUpSteps steps;
    window.show();
    steps.mark("window shown");
    // The first draw comes once the window is mapped, with its OpenGL context
    // made current; as in the shell, it creates the input and the graphics.
    window.drawThroughToolkit([&] {
        steps.mark("first draw: OpenGL context ready");
        setUpInputAndGraphics(engines, steps);
    });
    window.swapBuffers();
    window.drawThroughToolkit([&] { setUpSoundAndGame(engines, steps); });
    window.swapBuffers();
    window.drawThroughToolkit([&] {
        drawFirstFrame(engines);
        steps.mark("first game frame drawn");
    });
    window.swapBuffers();
    std::printf("start-up, milliseconds since main() and for each step (the shell's three "
                "draws,\nwithout its 17 ms frame ticks between them):\n");
    Clock::time_point previous = mainEntered;
    for (const auto& [step, time] : steps.marks) {
        std::printf("  %-38s %8.2f %8.2f\n", step, millisecondsBetween(mainEntered, time),
                    millisecondsBetween(previous, time));
        previous = time;
    }
    if (launchToMain >= 0)
        std::printf("  launch to first game frame %19.2f  (exec and loading %.2f ms before "
                    "main)\n",
                    launchToMain + millisecondsBetween(mainEntered, previous), launchToMain);
}

void measureFrames(DrawingWindow& window, Engines& engines, int zombieCount, int frameCount) {
    // The frames of play go through the headless host, drawn into the window
    // by its engines: drenchwick-bench's frames, on the same street.
    HeadlessHost host(HeadlessHost::sameSeed(1), *graphicEngine);
    host.showFrameRate(steadyFrameRate);
    window.makeCurrent();
    LongRunPlay play(host, zombieCount);
    glFinish();

    long quads = 0;
    long switches = 0;
    TimedFrames how;
    how.count = frameCount;
    how.beforeFrame = [&] { engines.counter->resetCounts(); };
    how.finishFrame = [] { glFinish(); };
    how.afterFrame = [&] {
        quads += engines.counter->quads;
        switches += engines.counter->textureSwitches;
        window.swapBuffers();
        window.handlePendingEvents();
    };
    const FrameFigures figures = frameFigures(timeFrames(play, how));
    std::printf("%6d zombies, %d frames: median %6.2f ms, 99th percentile %6.2f ms, worst "
                "%6.2f ms; %.0f quads and %.1f texture switches per frame\n",
                zombieCount, frameCount, figures.median, figures.percentile99, figures.worst,
                static_cast<double>(quads) / frameCount,
                static_cast<double>(switches) / frameCount);
}

const char* const usage = "usage: drenchwick-window-bench [--frames N] [--zombies N[,N...]]\n"
                          "  run from the build folder (it opens ../gfx/*.bmp) with a display;\n"
                          "  times the start-up, then N frames (default 300) at each zombie count\n"
                          "  (default 1000,10000)\n";

} // namespace

int main(int argc, char** argv) {
    const Clock::time_point mainEntered = Clock::now();
    const double launchToMain = millisecondsSinceLaunch();
    const FrameTimingOptions options = frameTimingOptionsOrExit(argc, argv, usage);
    const int frameCount = options.frames > 0 ? options.frames : 300;
    // No sound card is needed to measure: OpenAL Soft's null backend plays into nothing.
    platform::setEnvironmentDefault("ALSOFT_DRIVERS", "null");

    DrawingWindow window("Drenchwick window bench");
    Engines engines;
    measureStartUp(window, engines, mainEntered, launchToMain);
    std::printf("\nframes of play in the window (gameFrame, text, endFrame, glFinish):\n");
    for (int count : options.zombieCounts)
        measureFrames(window, engines, count, frameCount);
    std::fflush(stdout);
    // The shell's close: the engines go, the process ends.
    GameHost::endProgram({
        [] { delete openGLEngine; },
        [&engines] { delete engines.fltkInput; },
        [&engines] { delete engines.sound; },
    });
}
