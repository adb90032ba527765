// drenchwick-window-replay: plays a recorded run in the game's own window, as
// Doom plays its demos: the shipped shell (the window, the frame thread with
// its pacing and the toolkit lock, the OpenGL engine, the music through
// OpenAL), with one recorded frame's keys taken at each input snapshot the
// frame thread asks for. Its only code of its own: that key source, the
// recording's seed for every new Game (a Game seeds itself from the clock),
// and what it prints. The game's frames are counted, never ticks or time, so
// a slow machine only makes the run take longer.
//
// It prints the state summary lines of drenchwick-replay at the same frames,
// with draw hashes of what the game drew (the read-out and the loading screen
// are the shell's and stay out), keeps the pictures of the frames asked for
// as PPM files, and ends with "goodbye" and exit code 0 after the last
// frame. A frame drawn without a new snapshot (a draw the toolkit started by
// itself) or a second set-up of the graphics (a new OpenGL context) would
// play the run differently from the recording: it ends with the frame named
// and exit code 1. Run it from a folder one level below the game's data, as
// the game.

#include "game/Game.h"
#include "game/engines.h"
#include "game/random.h"
#include "graphics/ZGraphicEngineOpenGL.h"
#include "headless/NullGraphicEngine.h"
#include "headless/ScriptedInputEngine.h"
#include "shell/GameWindow.h"
#include "shell/gameProgram.h"
#include "tools/replay/InputRecording.h"
#include "tools/replay/StateSummary.h"
#include "tools/replay/recordedFrame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const usage =
    "usage: drenchwick-window-replay [--every FRAMES] [--picture FRAME]... [--pictures FOLDER]\n"
    "                                RECORDING\n"
    "  plays RECORDING in the game's window and prints a state summary every\n"
    "  FRAMES frames (default 600) and at the end, as drenchwick-replay does;\n"
    "  each --picture FRAME is kept as FOLDER/frame-FRAME.ppm (default folder .)\n";

struct WindowReplayOptions {
    int summaryEvery = 600;
    std::set<long> pictures;
    std::string picturesFolder = ".";
    const char* recordingPath = nullptr;
};

bool parsePositive(const char* text, long& value) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < 1 || number > maxRecordingFrames)
        return false;
    value = number;
    return true;
}

bool parseOptions(int argc, char** argv, WindowReplayOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        long number = 0;
        if (std::strcmp(argv[i], "--every") == 0 && hasValue) {
            if (!parsePositive(argv[++i], number))
                return false;
            options.summaryEvery = int(number);
        } else if (std::strcmp(argv[i], "--picture") == 0 && hasValue) {
            if (!parsePositive(argv[++i], number))
                return false;
            options.pictures.insert(number);
        } else if (std::strcmp(argv[i], "--pictures") == 0 && hasValue) {
            options.picturesFolder = argv[++i];
        } else if (argv[i][0] != '-' && !options.recordingPath) {
            options.recordingPath = argv[i];
        } else {
            return false;
        }
    }
    return options.recordingPath != nullptr;
}

// Everything the hooks share; they run on the main thread, inside the
// window's draws, with the toolkit lock held.
struct WindowReplay {
    WindowReplayOptions options;
    InputRecording recording;
    ScriptedInputEngine input;
    std::unique_ptr<NullGraphicEngine> hashing;
    Fl_GameWindow* window = nullptr;
    int framesPlayed = 0;
    int gamesStarted = 0;
    int graphicsSetUps = 0;
};

WindowReplay replay;

[[noreturn]] void failAt(const char* what) {
    std::fprintf(stderr, "drenchwick-window-replay: frame %d %s\n", replay.framesPlayed, what);
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(1);
}

void printSummary(const char* prefix) {
    const std::string line =
        stateSummary(replay.framesPlayed, replay.gamesStarted, replay.window->host.game(),
                     replay.hashing->takeDrawHash());
    std::printf("%s%s\n", prefix, line.c_str());
    std::fflush(stdout);
}

void keepPicture() {
    std::vector<unsigned char> rgb;
    openGLEngine->readFrame(rgb);
    const std::string path =
        replay.options.picturesFolder + "/frame-" + std::to_string(replay.framesPlayed) + ".ppm";
    if (!writePpm(path.c_str(), GameHost::viewWidth, GameHost::viewHeight, rgb))
        failAt(("could not be written to " + path).c_str());
}

// The graphics are ready: the hashing engine goes in front of the playfield
// adapter, so it sees the game's calls as the headless replay's engine does.
void graphicsReady() {
    if (++replay.graphicsSetUps > 1)
        failAt("drawn after a second set-up of the graphics (a new OpenGL context)");
    replay.hashing = std::make_unique<NullGraphicEngine>(*graphicEngine);
    graphicEngine = replay.hashing.get();
}

void gameStarted(Game& fresh) {
    ++replay.gamesStarted;
    seedRandom(fresh.random, replay.recording.seed);
}

void frameEnded(const Game&, bool) {
    ++replay.framesPlayed;
    // The shell takes a snapshot only once a frame has seen the one before,
    // so a frame without one of its own is a draw that no tick asked for.
    if (replay.input.snapshotsTaken() < replay.framesPlayed)
        failAt("drawn without a new snapshot");
    if (replay.options.pictures.count(replay.framesPlayed))
        keepPicture();
    if (replay.framesPlayed % replay.options.summaryEvery == 0)
        printSummary("");
    if (std::size_t(replay.framesPlayed) == replay.recording.frames.size()) {
        printSummary("end ");
        closeWindow(nullptr, nullptr);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (!parseOptions(argc, argv, replay.options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::string error;
    if (!readRecordingFile(replay.options.recordingPath, replay.recording, error)) {
        std::fprintf(stderr, "drenchwick-window-replay: %s\n", error.c_str());
        return 2;
    }
    if (replay.recording.frames.empty()) {
        std::fprintf(stderr, "drenchwick-window-replay: %s has no frames\n",
                     replay.options.recordingPath);
        return 2;
    }
    replay.input.playFrames(replay.recording.frames);
    // The toolkit gets no switches: the window opens as the game's does.
    runGameProgram(1, argv, [](Fl_GameWindow& window) {
        replay.window = &window;
        window.replacementInput = &replay.input;
        window.host.graphicsReady = graphicsReady;
        window.host.gameStarted = gameStarted;
        window.host.afterFrame = frameEnded;
    });
}
