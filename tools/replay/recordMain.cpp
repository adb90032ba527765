// drenchwick-record: makes a recorded run by playing the game's frames with
// keys chosen by the street bot or drawn at random, and writes the keys.

#include "headless/HeadlessHost.h"
#include "headless/RandomKeys.h"
#include "headless/StreetBot.h"
#include "tools/replay/InputRecording.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// After parseOptions succeeds exactly one of bot and randomKeys is set; the other fields keep
// these defaults unless an option names them.
struct RecordOptions {
    bool bot = false;
    bool randomKeys = false;
    unsigned long seed = 1;
    long frames = 20000; // the longest run; the bot usually finishes sooner
    BotPlan plan;
    const char* outputPath = nullptr; // standard output when missing
};

const char* const usage =
    "usage: drenchwick-record (--bot | --random) [options]\n"
    "  --seed N             seed of the game's generator (and of the random keys), default 1\n"
    "  --frames N           stop after N frames (default 20000)\n"
    "  --output FILE        write the recording to FILE instead of standard output\n"
    "bot plan:\n"
    "  --pass K             hydrant triggers to walk past before the first mount (default 1)\n"
    "  --kills K            score at which the bot lets the zombies win (default 60)\n"
    "  --after-restart N    frames of the next game before the bot stops (default 240)\n";

// Long long, as a long has 32 bits where the browser build runs, too few for
// the largest seed.
bool parseNumber(const char* text, long long maximum, long long& value) {
    // end shows where strtoll stopped: at the start when there is no number, at the x in 12x.
    // errno is cleared first because strtoll sets it on overflow but never resets it. value is
    // written only on success.
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || number < 0 || number > maximum)
        return false;
    value = number;
    return true;
}

bool parseOptions(int argc, char** argv, RecordOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const char* name = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long number = 0;
        if (std::strcmp(name, "--bot") == 0) {
            options.bot = true;
            continue;
        }
        if (std::strcmp(name, "--random") == 0) {
            options.randomKeys = true;
            continue;
        }
        // From here on an option needs a value, so a name in last place is refused.
        if (!value)
            return false;
        ++i;
        if (std::strcmp(name, "--output") == 0) {
            options.outputPath = value;
            continue;
        }
        // The other numbers share the recording's frame limit, 1000000, which also keeps the int
        // casts below lossless. Zero is accepted.
        const bool isSeed = std::strcmp(name, "--seed") == 0;
        if (!parseNumber(value, isSeed ? 4294967295ll : maxRecordingFrames, number))
            return false;
        if (isSeed)
            options.seed = static_cast<unsigned long>(number);
        else if (std::strcmp(name, "--frames") == 0)
            options.frames = static_cast<long>(number);
        else if (std::strcmp(name, "--pass") == 0)
            options.plan.firstTriggersToPass = static_cast<int>(number);
        else if (std::strcmp(name, "--kills") == 0)
            options.plan.killsBeforeGivingUp = static_cast<int>(number);
        else if (std::strcmp(name, "--after-restart") == 0)
            options.plan.framesAfterRestart = static_cast<int>(number);
        else
            return false;
    }
    // Unequal means just one of the two modes was given; neither or both is refused.
    return options.bot != options.randomKeys;
}

// Joins the arguments with single spaces for the comment line under the recording's header, such
// as "recorded by: drenchwick-record --bot --seed 7".
std::string commandLine(int argc, char** argv) {
    std::string line = "recorded by: drenchwick-record";
    for (int i = 1; i < argc; ++i)
        line += std::string(" ") + argv[i];
    return line;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage, stdout);
        return 0;
    }
    RecordOptions options;
    if (!parseOptions(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    InputRecording recording;
    // parseOptions has limited the seed to 4294967295, so the cast loses nothing.
    recording.seed = static_cast<unsigned>(options.seed);
    StreetBot bot(options.plan);
    RandomKeys randomKeys(recording.seed);
    HeadlessHost host(HeadlessHost::sameSeed(recording.seed));
    // The keys are chosen before the frame, then played and stored, so frames[0] holds the keys of
    // the first frame. With --frames 0 nothing is played and the recording has no frames.
    while (static_cast<long>(recording.frames.size()) < options.frames) {
        HeldKeys keys =
            options.bot ? bot.chooseKeys(host.game(), host.gameNumber()) : randomKeys.nextKeys();
        // Asked after chooseKeys and before playFrame: the keys of the call that ends the run are
        // neither played nor recorded.
        if (options.bot && bot.finished())
            break;
        host.playFrame(keys);
        recording.frames.push_back(keys);
    }

    const std::string note = commandLine(argc, argv);
    if (!options.outputPath) {
        writeRecording(std::cout, recording, note);
        return std::cout ? 0 : 1;
    }
    std::ofstream file(options.outputPath);
    writeRecording(file, recording, note);
    // Closing flushes what is still buffered, so a write error may show only now. A file that did
    // not open fails the same test.
    file.close();
    if (!file) {
        std::fprintf(stderr, "drenchwick-record: cannot write %s\n", options.outputPath);
        return 1;
    }
    return 0;
}
