#include "soak/soakRun.h"

#include "game/Game.h"
#include "game/engines.h"
#include "game/rules.h"
#include "soak/RandomPlayer.h"
#include "soak/SoakInputEngine.h"
#include "soak/gameInvariants.h"
#include "soak/memoryUse.h"
#include "tools/replay/NullGraphicEngine.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>

namespace {

// The engines and the current Game in the game's globals for the run's length.
class InstalledSoakEngines {
public:
    InstalledSoakEngines() {
        graphicEngine = &graphics;
        inputEngine = &input;
    }
    ~InstalledSoakEngines() {
        graphicEngine = nullptr;
        inputEngine = nullptr;
        currentGame = nullptr;
    }
    InstalledSoakEngines(const InstalledSoakEngines&) = delete;
    InstalledSoakEngines& operator=(const InstalledSoakEngines&) = delete;

    NullGraphicEngine graphics;
    SoakInputEngine input;
};

// A fresh Game, as the window makes one. Its constructor seeds rand() with the
// clock; a seed of the run's own replaces it, so that a failure can be replayed.
std::unique_ptr<Game> startGame(unsigned seed, int gameNumber) {
    auto game = std::make_unique<Game>();
    std::srand(seed + static_cast<unsigned>(gameNumber));
    currentGame = game.get();
    return game;
}

void noteSizes(SoakFigures& figures, const Game& game) {
    figures.mostZombies = std::max(figures.mostZombies, static_cast<int>(game.zombies.size()));
    figures.mostWaterJets =
        std::max(figures.mostWaterJets, static_cast<int>(game.waterJets.size()));
    figures.mostBonuses = std::max(figures.mostBonuses, static_cast<int>(game.bonuses.size()));
    figures.mostHydrants = std::max(figures.mostHydrants, static_cast<int>(game.hydrants.size()));
    figures.bestScore = std::max(figures.bestScore, game.score);
    figures.mountedFrames += game.mountedHydrant != -1;
}

void countBonuses(SoakFigures& figures, const Game& game) {
    figures.bonusesDropped += static_cast<int>(game.bonuses.size());
    for (const Bonus& bonus : game.bonuses)
        figures.bonusesTaken += bonus.taken;
}

// Heap besides the game's lists: the part that must not grow once warmed up.
long long heapBesidesLists(const Game& game) {
    return static_cast<long long>(heapInUse()) - static_cast<long long>(gameListBytes(game));
}

} // namespace

SoakFigures runSoak(const SoakOptions& options, std::ostream& report) {
    SoakFigures figures;
    InstalledSoakEngines engines;
    zombieClock = 0; // as in a freshly started program
    std::unique_ptr<Game> game = startGame(options.seed, figures.games);
    RandomPlayer player(options.seed);
    InvariantHistory history;
    long long warmHeap = 0;

    for (long frame = 1; frame <= options.frames; ++frame) {
        const bool playing = !game->showTitle;
        engines.input.hold(player.keysFor(*game));
        engines.input.update();
        graphicEngine->beginFrame();
        graphicEngine->clear(0, 0, 0);
        const bool goOn = gameFrame();
        graphicEngine->endFrame();
        figures.frames = frame;

        if (playing) {
            ++figures.playFrames;
            const std::string broken = brokenInvariant(*game, history);
            if (!broken.empty()) {
                std::ostringstream out;
                out << "invariant broken at frame " << frame << " (game " << figures.games
                    << ", seed " << options.seed << "): " << broken;
                figures.failure = out.str();
                return figures;
            }
            history.remember(*game);
            noteSizes(figures, *game);
        }
        if (!goOn) {
            countBonuses(figures, *game);
            game.reset();
            ++figures.games;
            game = startGame(options.seed, figures.games);
            history = InvariantHistory();
        }

        if (frame % options.reportEvery != 0)
            continue;
        report << "soak: frame " << frame << ": game " << figures.games << ", resident "
               << residentBytes() / 1024 << " KiB, heap in use " << heapInUse()
               << " bytes, of which the game's lists " << gameListBytes(*game) << " bytes"
               << std::endl;
        // Measured after the line is out: the first write gives the stream its buffer.
        const long long besides = heapBesidesLists(*game);
        if (frame == options.reportEvery) {
            warmHeap = besides;
            continue;
        }
        figures.heapChecked = true;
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
    countBonuses(figures, *game);
    return figures;
}
