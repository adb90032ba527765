/*
 * Plays seeded random games frame by frame on a HeadlessHost and gathers what it sees in one
 * SoakFigures. The loop in runSoak feeds keys to the host, whose afterFrame callback checks the
 * invariants, notes the sizes and folds the state into the digest; the loop itself checks the heap
 * at each report. Either side reports a failure by filling figures.failure, which ends the run.
 * The digest multiplies before each fold, so the order of the states counts as well as their
 * values.
 */
#include "soak/soakRun.h"

#include "game/Game.h"
#include "headless/HeadlessHost.h"
#include "headless/RandomPlayer.h"
#include "headless/StateHash.h"
#include "headless/gameInvariants.h"
#include "soak/memoryUse.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace {

void noteSizes(SoakFigures& figures, const Game& game) {
    figures.mostZombies = std::max(figures.mostZombies, static_cast<int>(game.zombies.size()));
    figures.mostWaterJets =
        std::max(figures.mostWaterJets, static_cast<int>(game.waterJets.size()));
    figures.mostBonuses = std::max(figures.mostBonuses, static_cast<int>(game.bonuses.size()));
    figures.mostHydrants = std::max(figures.mostHydrants, static_cast<int>(game.hydrants.size()));
    figures.bestScore = std::max(figures.bestScore, game.score);
    // The comparison adds 1 or 0; -1 stands for no mounted hydrant.
    figures.mountedFrames += game.mountedHydrant != -1;
}

// Adds up the bonuses in the game's list, taken ones by their flag. Call it once per game, at its
// end, or the same bonuses count twice.
void countBonuses(SoakFigures& figures, const Game& game) {
    figures.bonusesDropped += static_cast<int>(game.bonuses.size());
    for (const Bonus& bonus : game.bonuses)
        figures.bonusesTaken += bonus.taken;
}

// Heap besides the game's lists: the part that must not grow once warmed up.
long long heapBesidesLists(const Game& game) {
    // Both sizes become signed first, so later differences may fall below zero without wrapping.
    return static_cast<long long>(heapInUse()) - static_cast<long long>(gameListBytes(game));
}

} // namespace

SoakFigures runSoak(const SoakOptions& options, std::ostream& report) {
    SoakFigures figures;
    // A failure can be played again: every game's generator starts from the
    // run's seed plus the game's number.
    const unsigned seed = options.seed;
    HeadlessHost host([seed](int gameNumber) { return seed + static_cast<unsigned>(gameNumber); });
    RandomPlayer player(options.seed);
    InvariantHistory history;
    long long warmHeap = 0;
    bool playing = false;
    // The callback can't leave the loop below, so it records a failure in figures and the loop
    // looks there after each frame.
    host.afterFrame = [&](const Game& game, bool goesOn) {
        if (playing && figures.failure.empty()) {
            ++figures.playFrames;
            const std::string broken = brokenInvariant(game, history);
            if (!broken.empty()) {
                std::ostringstream out;
                out << "invariant broken at frame " << host.framesPlayed() << " (game "
                    << figures.games << ", seed " << options.seed << "): " << broken;
                figures.failure = out.str();
                return;
            }
            // Remembered after the check, which needs the frame before this one to compare with.
            history.remember(game);
            noteSizes(figures, game);
            if (options.digestStates)
                figures.stateDigest =
                    figures.stateDigest * 1099511628211u ^ hashGameState(game, zombieClock);
        }
        if (!goesOn) {
            countBonuses(figures, game);
            ++figures.games;
            // A new game starts again from a low score and camera position; against the old
            // history that would count as a breach.
            history = InvariantHistory();
        }
    };

    for (long frame = 1; frame <= options.frames; ++frame) {
        // Taken before the frame is played: a frame that begins on the title screen is neither
        // checked nor counted as play.
        playing = !host.game().showTitle;
        host.playFrame(player.keysFor(host.game()));
        figures.frames = frame;
        if (!figures.failure.empty())
            return figures;

        if (frame % options.reportEvery != 0)
            continue;
        report << "soak: frame " << frame << ": game " << figures.games << ", resident "
               << residentBytes() / 1024 << " KiB, heap in use " << heapInUse()
               << " bytes, of which the game's lists " << gameListBytes(host.game()) << " bytes"
               << std::endl;
        // Measured after the line is out: the first write gives the stream its buffer.
        const long long besides = heapBesidesLists(host.game());
        // The first report sets the baseline and later ones are compared with it. With 20000
        // frames and a report every 5000, the baseline is taken at 5000 and the checks follow at
        // 10000, 15000 and 20000. A run shorter than two reports leaves heapChecked false.
        if (frame == options.reportEvery) {
            warmHeap = besides;
            continue;
        }
        figures.heapChecked = true;
        // Starts from 0, so a heap that shrank shows as no growth.
        figures.largestHeapGrowth = std::max(figures.largestHeapGrowth, besides - warmHeap);
        if (besides - warmHeap > options.allowedHeapGrowth) {
            std::ostringstream out;
            out << "heap besides the game's lists grew by " << besides - warmHeap
                << " bytes after the warm-up (allowed " << options.allowedHeapGrowth
                << ") by frame " << frame;
            figures.failure = out.str();
            return figures;
        }
    }
    // The game still running when the frames are used up never reached the callback's end-of-game
    // branch, so its bonuses are added here.
    countBonuses(figures, host.game());
    return figures;
}
