#pragma once

#include "tools/replay/KeySnapshot.h"
#include "tools/replay/NullGraphicEngine.h"
#include "tools/replay/PlaybackInputEngine.h"

#include <cstdint>

struct Game;

// The game as the window runs it, frame by frame, without a window: a null
// graphics engine that hashes what is drawn, an input engine fed by the
// caller, and a Game that is replaced by a fresh one whenever gameFrame asks
// for a restart. rand() is seeded with the session's seed right after every
// construction of a Game, so that a run depends only on the seed and the keys.
class ReplaySession {
public:
    // Installs the engines and a fresh Game into the game's globals. The
    // program-wide zombieClock is set to 0, as in a freshly started program.
    explicit ReplaySession(unsigned seed);
    // Deletes the Game and puts the previous globals back.
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // Plays one frame with these keys held: the input snapshot first, then
    // the frame as the window draws it, with the restart when gameFrame
    // returns false.
    void playFrame(const KeySnapshot& keys);

    // The current Game (a new one after each restart).
    Game& game() { return *currentGameOfSession; }
    // Frames played so far, across restarts.
    int framesPlayed() const { return frameCount; }
    // 1 for the first Game, one more for each restart.
    int gameNumber() const { return gameCount; }
    // The hash of every draw call since the last take (see NullGraphicEngine).
    std::uint64_t takeDrawHash() { return graphics.takeDrawHash(); }

private:
    // Constructs the next Game, seeds rand() and publishes the Game.
    void startGame();

    unsigned seed;
    NullGraphicEngine graphics{true};
    PlaybackInputEngine input;
    Game* currentGameOfSession = nullptr;
    int frameCount = 0;
    int gameCount = 0;
    ge::XGraphicEngine* previousGraphics;
    ie::XInputEngine* previousInput;
    Game* previousGame;
};
