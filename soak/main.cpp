// drenchwick-soak: plays a million frames of whole games without a window,
// with seeded random keys and scripted restarts, checking the game's
// invariants after every frame of play and that memory grows only with the
// game's lists. Exits with 1 on the first failure, 2 on a bad command line.

#include "soak/memoryUse.h"
#include "soak/soakRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

const char* const usage =
    "usage: drenchwick-soak [--frames N] [--seed N] [--every N]\n"
    "  --frames N   frames to play (default 1000000)\n"
    "  --seed N     seed of the random keys and of the generator of every game (default 1)\n"
    "  --every N    frames between two memory lines; the first one ends the warm-up\n"
    "               (default 100000)\n";

// Takes the whole text as a decimal number from 1 to 2000000000, so "", "12x" and "0" are refused.
// On a refusal value is left as it was.
bool parseNumber(const char* text, long& value) {
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    // strtoll clamps a number too large for it, which the upper bound then refuses; the bound also
    // fits a 32-bit long, so the cast below loses nothing.
    if (end == text || *end != '\0' || number < 1 || number > 2000000000)
        return false;
    value = static_cast<long>(number);
    return true;
}

// Reads the arguments as pairs of a name and a number. A repeated option takes its last value, and
// pairs read before a bad one have already changed options, so the caller must not use options
// after a false.
bool parseOptions(int argc, char** argv, SoakOptions& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        long value = 0;
        if (!parseNumber(argv[i + 1], value))
            return false;
        if (std::strcmp(argv[i], "--frames") == 0)
            options.frames = value;
        else if (std::strcmp(argv[i], "--seed") == 0)
            options.seed = static_cast<unsigned>(value);
        else if (std::strcmp(argv[i], "--every") == 0)
            options.reportEvery = value;
        else
            return false;
    }
    // The loop stops short of a last name without a number. With "--frames" alone argc is 2, the
    // loop never runs, and the even count is what refuses it.
    return argc % 2 == 1;
}

void printFigures(const SoakFigures& figures, double seconds) {
    std::printf("soak: %ld frames (%ld of play) in %.1f s, %d games played\n", figures.frames,
                figures.playFrames, seconds, figures.games);
    std::printf("soak: most zombies %d, most water jets %d, most bonuses %d, most hydrants %d, "
                "best score %d, %ld frames mounted, %d bonuses dropped and %d taken\n",
                figures.mostZombies, figures.mostWaterJets, figures.mostBonuses,
                figures.mostHydrants, figures.bestScore, figures.mountedFrames,
                figures.bonusesDropped, figures.bonusesTaken);
    // The peak covers the process since its start, warm-up included, so it can't show growth after
    // the warm-up as the heap figure below does.
    std::printf("soak: peak resident size %ld KiB (getrusage ru_maxrss)\n", peakResidentKiB());
    if (figures.heapChecked)
        std::printf("soak: heap besides the game's lists grew by at most %lld bytes after the "
                    "warm-up\n",
                    figures.largestHeapGrowth);
    else
        std::printf("soak: too short to check the heap after the warm-up\n");
}

} // namespace

int main(int argc, char** argv) {
    // Help is recognised as the sole argument; beside others it is an unknown option and ends with
    // 2.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage, stdout);
        return 0;
    }
    SoakOptions options;
    if (!parseOptions(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const SoakFigures figures = runSoak(options, std::cout);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // The memory lines went through std::cout and the figures go through printf; flushing here
    // keeps them in order.
    std::cout.flush();
    // Printed before the verdict, so a failed run still shows how far it got.
    printFigures(figures, elapsed.count());
    if (!figures.failure.empty()) {
        std::printf("soak: FAILED: %s\n", figures.failure.c_str());
        return 1;
    }
    std::printf("soak: passed\n");
    return 0;
}
