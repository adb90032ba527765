#include "shell/GameWindow.h"

#include "game/Game.h"
#include "game/engines.h"
#include "game/rules.h"
#include "graphics/ZGraphicEngineAdapter.h"
#include "graphics/ZGraphicEngineOpenGL.h"
#include "input/InputEngineFLTK13.h"
#include "input/ZGamepadsSDL2.h"
#include "input/ZInputEngineAdapter.h"
#include "input/toolkitEvents.h"
#include "shell/engines.h"
#include "shell/frameThread.h"
#include "sound/ZSoundEngineOpenAL.h"

#include <FL/Fl.H>
#include <cstdio>
#include <cstdlib>

ie::InputEngineFLTK13* fltkInputEngine = nullptr;
ie::ZGamepadsSDL2* gamepads = nullptr;
se::ZSoundEngineOpenAL* soundEngine = nullptr;

namespace {

const int windowWidth = 640;
const int windowHeight = 480;

ie::ZInputEngineAdapter* inputAdapter() {
    return static_cast<ie::ZInputEngineAdapter*>(inputEngine);
}

void newGame() {
    currentGame = new Game();
}

} // namespace

void centredWindowPosition(int& x, int& y) {
    // The primary screen is measured once, at the first call from the entry.
    static int screenWidth = 0, screenHeight = 0;
    if (screenWidth == 0) {
        int screenX, screenY;
        Fl::screen_xywh(screenX, screenY, screenWidth, screenHeight, 0);
    }
    x = (screenWidth - windowWidth) / 2;
    y = (screenHeight - windowHeight) / 2;
}

Fl_GameWindow::Fl_GameWindow(int x, int y)
    : Fl_Gl_Window(x, y, windowWidth, windowHeight, "Quillfest32 Drenchwick") {}

void Fl_GameWindow::setUpInput() {
    gamepads = new ie::ZGamepadsSDL2();
    fltkInputEngine = new ie::InputEngineFLTK13();
    fltkInputEngine->gamepads = gamepads;
    // The focus may have come before the engine existed to see it.
    if (contains(Fl::focus()))
        fltkInputEngine->applyEvent(ie::EventFocus, 0, 0, 0, 0);
    inputEngine = new ie::ZInputEngineAdapter(fltkInputEngine);
}

void Fl_GameWindow::setUpGraphics() {
    delete openGLEngine;
    delete static_cast<ge::ZGraphicEngineAdapter*>(graphicEngine);

    int x, y;
    centredWindowPosition(x, y);
    resize(x, y, windowWidth, windowHeight);
    openGLEngine = new ge::ZGraphicEngineOpenGL(w(), h());
    graphicEngine = new ge::ZGraphicEngineAdapter(openGLEngine, 0, 0, windowWidth, windowHeight);
    inputAdapter()->resetArea(0, 0, windowWidth, windowHeight);

    loadTexture("Auto", FontSlot, "../gfx/font.bmp");
    graphicEngine->beginFrame();
    graphicEngine->clear(0, 0, 0);
    graphicEngine->drawText(40, 220, "Loading...", 0.5f, 0.5f, 0.5f, 0.94f);
    graphicEngine->endFrame();
    loadTexture("Null", SystemSlot, "../gfx/system.bmp");
    loadTexture("Auto", SpriteSlot, "../gfx/gfx.bmp");
}

void Fl_GameWindow::setUpSound() {
    soundEngine = new se::ZSoundEngineOpenAL();
    soundEngine->musicFiles[1] = "../sfx/music.mp3";
}

void Fl_GameWindow::drawGameFrame() {
    if (!valid()) {
        // A new OpenGL context: the textures are gone, the game goes on.
        setUpGraphics();
        valid(1);
    }
    graphicEngine->beginFrame();
    graphicEngine->clear(0, 0, 0);
    if (currentGame && !gameFrame()) {
        delete currentGame;
        newGame();
    }
    snapshotSeen = true;
    char text[64];
    std::snprintf(text, sizeof text, "fps=%.3lf", static_cast<double>(framesPerSecond()));
    graphicEngine->drawText(160, 0, text, 0, 1, 0, 0.94f);
    graphicEngine->endFrame();
}

void Fl_GameWindow::draw() {
    switch (startupState) {
    case 0:
        setUpInput();
        setUpGraphics();
        startupState = 1;
        break;
    case 1:
        setUpSound();
        newGame();
        valid(1);
        startupState = 2;
        break;
    default:
        drawGameFrame();
        break;
    }
}

int Fl_GameWindow::handle(int event) {
    if (fltkInputEngine)
        fltkInputEngine->handleEvent(event);
    return Fl_Gl_Window::handle(event);
}

void closeWindow(Fl_Widget*, void*) {
    if (openGLEngine) {
        delete openGLEngine;
        openGLEngine = nullptr;
    }
    if (fltkInputEngine) {
        delete fltkInputEngine;
        fltkInputEngine = nullptr;
    }
    if (gamepads) {
        delete gamepads;
        gamepads = nullptr;
    }
    if (soundEngine) {
        delete soundEngine;
        soundEngine = nullptr;
    }
    std::fputs("goodbye\n", stdout);
    std::fflush(stdout);
    std::exit(0);
}
