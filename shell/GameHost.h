#pragma once

#include <functional>
#include <memory>

namespace ge {
class XGraphicEngine;
class ZGraphicEngineAdapter;
} // namespace ge
namespace ie {
class XInputEngine;
class ZInputEngineAdapter;
} // namespace ie
namespace se {
class XSoundEngine;
}
struct Game;

// What every platform shell does alike, with no toolkit in it: the start-up
// steps in their order, the service of the engines between two ticks, one
// frame of the game, and the end of the program. The shell makes the
// concrete engines, owns them and decides when each step runs (a window in
// its draws, a browser in its callbacks); the host wraps them in the
// adapters and publishes graphicEngine, inputEngine and currentGame.
class GameHost {
public:
    // The window the playfield fills: its 320 x 240 logical screen scaled by two.
    static constexpr int viewWidth = 640;
    static constexpr int viewHeight = 480;

    // Loads the bitmap at path into a texture slot of the shell's graphics
    // engine, with the alpha of alphaMode ("Auto" or "Null").
    using LoadTexture = std::function<void(const char* alphaMode, int slot, const char* path)>;
    // Registers the music file of a track with the shell's sound engine.
    using SetMusicFile = std::function<void(int track, const char* path)>;

    // Prints the start-up banner on standard output: the game's title, the
    // credit line and the event it was made for.
    static void printBanner();

    GameHost();
    // Releases the adapters and the Game it made; a global that still
    // publishes one of them becomes null.
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // The first half of the start-up: wraps the platform's input engine (not
    // owned) and publishes the adapter as inputEngine, then setUpGraphics.
    // The loading screen it draws is the picture shown until the first frame.
    void startInputAndGraphics(ie::XInputEngine& platformInput, ge::XGraphicEngine& graphics,
                               const LoadTexture& loadTexture);
    // Wraps graphics (not owned) in the playfield adapter, publishes it as
    // graphicEngine, gives the input adapter the whole view, loads the font,
    // draws the loading screen, then loads the panels and the sprites. Run it
    // again after the platform lost its graphics context: the game goes on.
    void setUpGraphics(ge::XGraphicEngine& graphics, const LoadTexture& loadTexture);
    // The second half: keeps sound (not owned) for the service, registers the
    // music as track 1 and starts the first Game.
    void startSoundAndGame(se::XSoundEngine& sound, const SetMusicFile& setMusicFile);

    // Makes a fresh Game the current one, deleting the one before, and calls
    // gameStarted.
    void startGame();

    // Between two ticks: services the sound (when it is set up) and loops the
    // music, then takes the input snapshot, but only once a frame has seen
    // the previous one.
    void serviceEngines();

    // One frame: beginFrame, clear to black, gameFrame (when there is a
    // Game), a fresh Game in place when it returned false, the frame-rate
    // read-out, endFrame, afterFrame. Returns gameFrame's answer (true
    // without a Game).
    bool playFrame();

    // Called right after every construction of a Game, the first included:
    // a recorded run reseeds the game here. Nothing by default.
    std::function<void(Game& fresh)> gameStarted;
    // The shell's measure of the frame rate, asked once a frame for the
    // read-out drawn over everything else before the frame ends: "fps=" and
    // the figure with three decimals, green, centred at the top of the
    // playfield. No read-out while it is empty (the default). The read-out is
    // the shell's, not the game's: it goes straight to the playfield adapter
    // when there is one, past any engine put in front of it.
    std::function<float()> frameRate;
    // Called at the end of every setUpGraphics, with graphicEngine published:
    // a test program may put an engine of its own in front of it there (the
    // window replay hashes what the game draws). Nothing by default.
    std::function<void()> graphicsReady;
    // Called once the frame has ended, with the Game that played it and
    // gameFrame's answer; after a false one that Game is deleted only once
    // this returns. Nothing by default.
    std::function<void(const Game& played, bool goesOn)> afterFrame;

    // The current Game; there is one once the start-up or startGame made it.
    Game& game() { return *currentGameOfHost; }

    // How the shell destroys its engines, each called once; an empty one is skipped.
    struct EngineDestroyers {
        std::function<void()> graphics; // the concrete graphics engine
        std::function<void()> input;    // the platform input engine and what it reads
        std::function<void()> sound;
    };
    // Ends the program: destroys graphics, input, then sound (the order the
    // log shows on every platform), prints "goodbye" and exits with 0. What
    // the host made goes with the process.
    [[noreturn]] static void endProgram(const EngineDestroyers& destroy);

private:
    std::unique_ptr<ie::ZInputEngineAdapter> inputAdapter;
    std::unique_ptr<ge::ZGraphicEngineAdapter> graphicsAdapter;
    std::unique_ptr<Game> currentGameOfHost;
    se::XSoundEngine* sound = nullptr;
    // The next snapshot waits until a frame has read the last one: when the
    // drawing falls behind the ticks, two snapshots in a row would lose the
    // first, and with it any key pressed in it.
    bool snapshotSeen = true;
};
