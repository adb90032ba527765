// drenchwick-replay: plays a recorded run through the game's frames without a
// window and prints a state summary every N frames and at the end.

#include "game/placementIndex.h"
#include "game/rules.h"
#include "game/sceneCulling.h"
#include "headless/HeadlessHost.h"
#include "tools/replay/InputRecording.h"
#include "tools/replay/StateSummary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct ReplayOptions {
    int summaryEvery = 600; // frames between two summary lines
    const char* recordingPath = nullptr;
    // --no-index: the plain linear placement and hit tests, every scene item
    // sorted and drawn, so that every recorded run can be checked with the
    // index off.
    bool withoutIndex = false;
};

const char* const usage = "usage: drenchwick-replay [--every FRAMES] [--no-index] RECORDING\n"
                          "  plays RECORDING (see tools/replay/InputRecording.h) and prints\n"
                          "  a state summary every FRAMES frames (default 600) and at the end;\n"
                          "  --no-index plays it with the plain linear placement and hit tests\n";

bool parsePositive(const char* text, int& value) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < 1 || number > 1000000000)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool parseOptions(int argc, char** argv, ReplayOptions& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--every") == 0 && i + 1 < argc) {
            if (!parsePositive(argv[++i], options.summaryEvery))
                return false;
        } else if (std::strcmp(argv[i], "--no-index") == 0) {
            options.withoutIndex = true;
        } else if (argv[i][0] != '-' && !options.recordingPath) {
            options.recordingPath = argv[i];
        } else {
            return false;
        }
    }
    return options.recordingPath != nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage, stdout);
        return 0;
    }
    ReplayOptions options;
    if (!parseOptions(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    InputRecording recording;
    std::string error;
    if (!readRecordingFile(options.recordingPath, recording, error)) {
        std::fprintf(stderr, "drenchwick-replay: %s\n", error.c_str());
        return 2;
    }

    usePlacementIndex = !options.withoutIndex;
    useJetReachTest = !options.withoutIndex;
    cullHiddenItems = !options.withoutIndex;
    HeadlessHost host(HeadlessHost::sameSeed(recording.seed), true);
    // Each line's draw hash covers every frame since the line before, so no
    // frame's picture goes unseen.
    const auto summary = [&host] {
        return stateSummary(host.framesPlayed(), host.gameNumber(), host.game(),
                            host.takeDrawHash());
    };
    for (const HeldKeys& keys : recording.frames) {
        host.playFrame(keys);
        if (host.framesPlayed() % options.summaryEvery == 0)
            std::printf("%s\n", summary().c_str());
    }
    std::printf("end %s\n", summary().c_str());
    return 0;
}
