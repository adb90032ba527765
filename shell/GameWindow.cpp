/*
 * Ties the toolkit's window to the GameHost and owns the concrete engines through global pointers.
 * The toolkit's draws drive everything: startupState picks input and graphics, then sound and the
 * first Game, then one frame per draw. The frame thread reads the same state before it services
 * the engines, and closeWindow takes the engines down.
 */
#include "shell/GameWindow.h"

#include "graphics/ZGraphicEngineOpenGL.h"
#include "input/InputEngineFLTK13.h"
#include "input/ZGamepadsSDL2.h"
#include "input/toolkitEvents.h"
#include "shell/engines.h"
#include "shell/frameThread.h"
#include "sound/ZSoundEngineOpenAL.h"

#include <FL/Fl.H>

ie::InputEngineFLTK13* fltkInputEngine = nullptr;
ie::ZGamepadsSDL2* gamepads = nullptr;
se::ZSoundEngineOpenAL* soundEngine = nullptr;

namespace {

void setMusicFile(int track, const char* path) {
    // Needs soundEngine, which draw creates just before the host calls this.
    soundEngine->musicFiles[track] = path;
}

// Takes the pointer by reference so that the global itself becomes null; one that was never made
// is null already, and deleting it does nothing.
template <typename Engine> void destroy(Engine*& engine) {
    delete engine;
    engine = nullptr;
}

} // namespace

void centredWindowPosition(int& x, int& y) {
    // The primary screen is measured once, at the first call from the entry.
    static int screenWidth = 0, screenHeight = 0;
    // Zero means not measured yet. A 1280 x 1024 screen gives (320, 272).
    if (screenWidth == 0) {
        int screenX, screenY;
        Fl::screen_xywh(screenX, screenY, screenWidth, screenHeight, 0);
    }
    x = (screenWidth - GameHost::viewWidth) / 2;
    y = (screenHeight - GameHost::viewHeight) / 2;
}

Fl_GameWindow::Fl_GameWindow(int x, int y)
    : Fl_Gl_Window(x, y, GameHost::viewWidth, GameHost::viewHeight, "Quillfest32 Drenchwick") {
    host.frameRate = framesPerSecond;
}

void Fl_GameWindow::makeInputEngine() {
    gamepads = new ie::ZGamepadsSDL2();
    fltkInputEngine = new ie::InputEngineFLTK13();
    fltkInputEngine->gamepads = gamepads;
    // The focus may have come before the engine existed to see it.
    if (contains(Fl::focus()))
        fltkInputEngine->applyEvent(ie::EventFocus, 0, 0, 0, 0);
}

void Fl_GameWindow::makeOpenGLEngine() {
    // The host's adapter still wraps the deleted engine after this, so the host must be given the
    // new one before it draws again.
    delete openGLEngine;
    int x, y;
    centredWindowPosition(x, y);
    resize(x, y, GameHost::viewWidth, GameHost::viewHeight);
    openGLEngine = new ge::ZGraphicEngineOpenGL(w(), h());
}

void Fl_GameWindow::drawGameFrame() {
    if (!valid()) {
        // A new OpenGL context: the textures are gone, the game goes on.
        makeOpenGLEngine();
        host.setUpGraphics(*openGLEngine, loadTexture);
        valid(1);
    }
    host.playFrame();
}

void Fl_GameWindow::draw() {
    switch (startupState) {
    case 0:
        makeInputEngine();
        makeOpenGLEngine();
        host.startInputAndGraphics(replacementInput ? *replacementInput : *fltkInputEngine,
                                   *openGLEngine, loadTexture);
        startupState = 1;
        break;
    case 1:
        soundEngine = new se::ZSoundEngineOpenAL();
        host.startSoundAndGame(*soundEngine, setMusicFile);
        // Marks the context as set up, so the first frame does not rebuild the engine and load the
        // textures again.
        valid(1);
        // Set last: at 2 the frame thread starts calling serviceEngines.
        startupState = 2;
        break;
    default:
        drawGameFrame();
        break;
    }
}

int Fl_GameWindow::handle(int event) {
    // Events can arrive before the first draw has made the engine.
    if (fltkInputEngine)
        fltkInputEngine->handleEvent(event);
    return Fl_Gl_Window::handle(event);
}

void closeWindow(Fl_Widget*, void*) {
    GameHost::endProgram({
        [] { destroy(openGLEngine); },
        [] {
            // The input engine holds a pointer to the gamepads, so it goes first.
            destroy(fltkInputEngine);
            destroy(gamepads);
        },
        [] { destroy(soundEngine); },
    });
}
