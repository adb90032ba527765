#include "shell/gameProgram.h"

#include "input/detectableAutoRepeat.h"
#include "shell/GameHost.h"
#include "shell/GameWindow.h"
#include "shell/frameThread.h"
#include "shell/platform.h"

#include <FL/Fl.H>

void runGameProgram(int argc, char** argv, const std::function<void(Fl_GameWindow&)>& prepare) {
    platform::useParentConsole();
    GameHost::printBanner();

    int x, y;
    centredWindowPosition(x, y);
    Fl_GameWindow* window = new Fl_GameWindow(x, y);
    window->box(FL_NO_BOX);
    window->end();
    if (prepare)
        prepare(*window);
    window->show(argc, argv);
    // X repeats a held key as release/press pairs; the game wants it held.
    ie::enableDetectableAutoRepeat();
    window->callback(closeWindow, nullptr);
    window->cursor(FL_CURSOR_NONE, FL_BLACK, FL_WHITE);

    // From here the main thread holds the toolkit lock except while the event
    // loop waits; the frame thread takes it for every tick.
    Fl::lock();
    platform::startDetachedThread(frameThread, window);
    Fl::run();
    closeWindow(window, nullptr);
}
