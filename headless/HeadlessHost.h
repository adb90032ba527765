#pragma once

#include "headless/HeldKeys.h"
#include "headless/InstalledGlobals.h"
#include "headless/NullGraphicEngine.h"
#include "headless/ScriptedInputEngine.h"
#include "shell/GameHost.h"

#include <cstdint>
#include <functional>
#include <utility>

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
    ~HeadlessHost() = default;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Every game seeded alike: a recorded run's seed.
    static SeedOfGame sameSeed(unsigned seed) {
        return [seed](int) { return seed; };
    }

    // Plays one frame with these keys held: the host's service between ticks
    // (the input snapshot), then the host's frame as the window draws it: the
    // fresh Game in place when gameFrame returned false, the frame-rate
    // read-out when it is shown, then afterFrame. Returns gameFrame's answer.
    bool playFrame(const HeldKeys& keys);

    // Draws the shells' frame-rate read-out with this figure over every
    // frame, as a window does; none by default.
    void showFrameRate(std::function<float()> frameRate) { host.frameRate = std::move(frameRate); }

    // What to do after every frame, before a restart; none by default.
    AfterFrame afterFrame;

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
    // Before the host, so that the Game the host made is gone when the
    // globals are put back.
    InstalledGlobals globals{&graphics, &input, nullptr};
    GameHost host;
    int frameCount = 0;
    int gameCount = 0;
};
