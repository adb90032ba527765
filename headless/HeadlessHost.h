#pragma once

#include "headless/HeldKeys.h"
#include "headless/NullGraphicEngine.h"
#include "headless/ScriptedInputEngine.h"
#include "shell/GameHost.h"

#include <cstdint>
#include <functional>

struct Game;

// The one headless frame loop: the game as the window runs it, frame by frame,
// without a window, through the shells' own host (GameHost). A null graphics
// engine (that can hash what is drawn), the scripted input engine fed by the
// caller, and a Game that is replaced by a fresh one whenever gameFrame asks
// for a restart. The Game's generator is seeded right after every construction
// of a Game with the seed the host's user chooses for that game, so that a run
// depends only on the seeds and the keys.
class HeadlessHost {
public:
    // The seed of the generator for the game with this number (1 for the first).
    using SeedOfGame = std::function<unsigned(int gameNumber)>;
    // Called after every frame with the Game as gameFrame left it and its
    // answer: false when this Game ended, and game() is already the fresh one.
    using AfterFrame = std::function<void(const Game& game, bool goesOn)>;

    // Installs the engines and a fresh Game into the game's globals. The
    // program-wide zombieClock is set to 0, as in a freshly started program.
    // With hashDraws, every draw call is folded into the draw hash.
    explicit HeadlessHost(SeedOfGame seedOfGame, bool hashDraws = false);
    // The same, but the frames are drawn with drawWith instead of the null
    // engine: the window benchmark's frames of play go to the window.
    HeadlessHost(SeedOfGame seedOfGame, ge::XGraphicEngine& drawWith);
    // Deletes the Game and puts the previous globals back.
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Every game seeded alike: a recorded run's seed.
    static SeedOfGame sameSeed(unsigned seed) {
        return [seed](int) { return seed; };
    }

    // Plays one frame with these keys held: the host's service between ticks
    // (the input snapshot), then the host's frame as the window draws it: the
    // fresh Game in place when gameFrame returned false, drawOverFrame before
    // its end, then afterFrame. Returns gameFrame's answer.
    bool playFrame(const HeldKeys& keys);

    // What to do after every frame, before a restart; none by default.
    AfterFrame afterFrame;
    // What to draw over the game's frame before it ends, as the window draws
    // its frame-rate text; nothing by default.
    std::function<void()> drawOverFrame;

    // The current Game (a new one after each restart). A caller may assign a
    // whole Game to it, e.g. a street built for a benchmark.
    Game& game() { return host.game(); }
    // Frames played so far, across restarts.
    int framesPlayed() const { return frameCount; }
    // 1 for the first Game, one more for each restart.
    int gameNumber() const { return gameCount; }
    // The hash of every draw call since the last take (see NullGraphicEngine).
    std::uint64_t takeDrawHash() { return graphics.takeDrawHash(); }

private:
    // Seeds the generator of the Game the host has just made.
    void seedGame(Game& fresh);

    SeedOfGame seedOfGame;
    NullGraphicEngine graphics;
    ScriptedInputEngine input;
    GameHost host;
    int frameCount = 0;
    int gameCount = 0;
    ge::XGraphicEngine* previousGraphics;
    ie::XInputEngine* previousInput;
    Game* previousGame;
};
