/*
 * Carries the game from start-up to exit on engines that the shell lends it. startInputAndGraphics
 * comes first and startSoundAndGame second; then serviceEngines and playFrame take turns, with
 * snapshotSeen passing between them to say whether the last input was used. The rest of the
 * program reaches the adapters and the Game through global pointers, so each replacement here is
 * followed by publishing the new object.
 */
#include "shell/GameHost.h"

#include "game/Game.h"
#include "game/engines.h"
#include "game/rules.h"
#include "graphics/ZGraphicEngineAdapter.h"
#include "input/ZInputEngineAdapter.h"
#include "sound/XSoundEngine.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Over everything the game drew, in the middle of the HUD's top line.
void drawFrameRate(ge::XGraphicEngine& graphics, float perSecond) {
    // 62.5 is written as "fps=62.500"; x = 160 is the middle of the 320-wide logical screen.
    char text[64];
    std::snprintf(text, sizeof text, "fps=%.3lf", static_cast<double>(perSecond));
    graphics.drawText(160, 0, text, 0, 1, 0, 0.94f);
}

} // namespace

void GameHost::printBanner() {
    std::fputs("Drenchwick\n", stdout);
    std::fputs("by the Drenchwick team, 2026\n", stdout);
    std::fputs("Specially for Quillfest 32\n", stdout);
    std::fflush(stdout);
}

GameHost::GameHost() = default;

GameHost::~GameHost() {
    // Each global is cleared only if it still points at this host's object, so an engine put in
    // front of an adapter stays published.
    if (inputEngine == inputAdapter.get())
        inputEngine = nullptr;
    if (graphicEngine == graphicsAdapter.get())
        graphicEngine = nullptr;
    if (currentGame == currentGameOfHost.get())
        currentGame = nullptr;
}

void GameHost::startInputAndGraphics(ie::XInputEngine& platformInput, ge::XGraphicEngine& graphics,
                                     const LoadTexture& loadTexture) {
    // The input adapter must exist before setUpGraphics, which resets its area.
    inputAdapter = std::make_unique<ie::ZInputEngineAdapter>(&platformInput);
    inputEngine = inputAdapter.get();
    setUpGraphics(graphics, loadTexture);
}

void GameHost::setUpGraphics(ge::XGraphicEngine& graphics, const LoadTexture& loadTexture) {
    // On a later run the assignment deletes the previous adapter, so graphicEngine dangles until
    // the next statement.
    graphicsAdapter =
        std::make_unique<ge::ZGraphicEngineAdapter>(&graphics, 0, 0, viewWidth, viewHeight);
    graphicEngine = graphicsAdapter.get();
    inputAdapter->resetArea(0, 0, viewWidth, viewHeight);

    // The font first: the loading screen is written with it, and stays on
    // screen while the bigger images load.
    loadTexture("Auto", ge::FontSlot, "../gfx/font.bmp");
    graphicEngine->beginFrame();
    graphicEngine->clear(0, 0, 0);
    graphicEngine->drawText(40, 220, "Loading...", 0.5f, 0.5f, 0.5f, 0.94f);
    graphicEngine->endFrame();
    loadTexture("Null", ge::SystemSlot, "../gfx/system.bmp");
    loadTexture("Auto", ge::SpriteSlot, "../gfx/gfx.bmp");
    if (graphicsReady)
        graphicsReady();
}

void GameHost::startSoundAndGame(se::XSoundEngine& soundEngine, const SetMusicFile& setMusicFile) {
    sound = &soundEngine;
    setMusicFile(1, "../sfx/music.mp3");
    startGame();
}

void GameHost::startGame() {
    // The new Game is built before the assignment deletes any Game still held here.
    currentGameOfHost = std::make_unique<Game>();
    currentGame = currentGameOfHost.get();
    if (gameStarted)
        gameStarted(*currentGameOfHost);
}

void GameHost::serviceEngines() {
    if (sound) {
        sound->updateAudio();
        // The stream marks its end with a negative index; starting it again
        // is what loops the music.
        if (sound->currentMusic() < 0)
            sound->playMusic(1, 0.8f);
    }
    // With two services between frames, the first updates the input and clears the flag, and the
    // second leaves that snapshot alone until playFrame sets the flag again.
    if (snapshotSeen) {
        inputEngine->update();
        snapshotSeen = false;
    }
}

bool GameHost::playFrame() {
    graphicEngine->beginFrame();
    graphicEngine->clear(0, 0, 0);
    bool goesOn = true;
    // Kept because startGame moves currentGame on, while afterFrame needs the Game that played.
    Game* played = currentGame;
    // The ended Game stays until afterFrame has seen it, but the fresh one
    // is in place before the frame ends.
    std::unique_ptr<Game> ended;
    if (played) {
        goesOn = gameFrame();
        if (!goesOn) {
            // Moved out first, or startGame would delete it; it now lives until this function
            // returns.
            ended = std::move(currentGameOfHost);
            startGame();
        }
    }
    snapshotSeen = true;
    if (frameRate) {
        ge::XGraphicEngine* readOut = graphicsAdapter ? graphicsAdapter.get() : graphicEngine;
        drawFrameRate(*readOut, frameRate());
    }
    graphicEngine->endFrame();
    if (afterFrame && played)
        afterFrame(*played, goesOn);
    return goesOn;
}

void GameHost::endProgram(const EngineDestroyers& destroy) {
    for (const auto* step : {&destroy.graphics, &destroy.input, &destroy.sound})
        if (*step)
            (*step)();
    std::fputs("goodbye\n", stdout);
    std::fflush(stdout);
    // std::exit does not unwind the stack, so a host in a local variable is not destroyed.
    std::exit(0);
}
