#include "shell/frameThread.h"

#include "shell/GameWindow.h"
#include "shell/pacing.h"
#include "shell/platform.h"

#include <FL/Fl.H>

namespace {

FramePacer pacer;

} // namespace

float framesPerSecond() {
    return pacer.fps.load();
}

void frameThread(void* argument) {
    Fl_GameWindow* window = static_cast<Fl_GameWindow*>(argument);
    pacer.targetFps = 60;
    for (;;) {
        waitForNextFrame(pacer, platform::millisecondClock, platform::sleepOneMillisecond);
        countFrame(pacer, platform::millisecondClock);
        Fl::lock();
        // Music and input belong to the running game, so they are serviced
        // only once the start-up draws have created the engines.
        if (window->startupState == 2)
            window->host.serviceEngines();
        window->redraw();
        Fl::unlock();
        Fl::awake(window);
    }
}
