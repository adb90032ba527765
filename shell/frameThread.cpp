#include "shell/frameThread.h"

#include "game/engines.h"
#include "shell/GameWindow.h"
#include "shell/engines.h"
#include "shell/pacing.h"
#include "shell/platform.h"
#include "sound/ZSoundEngineOpenAL.h"

#include <FL/Fl.H>

namespace {

FramePacer pacer;

// Music and input belong to the running game, so they are serviced only once
// the start-up draws have created the engines.
void serviceEngines(Fl_GameWindow& window) {
    soundEngine->updateAudio();
    // The stream marks its end with a negative index; starting it again is what loops the music.
    if (soundEngine->currentMusic() < 0)
        soundEngine->playMusic(1, 0.8f);
    // When drawing falls behind the ticks, two snapshots in a row would lose
    // the first one, and with it any key pressed in it: wait for the frame.
    if (window.snapshotSeen) {
        inputEngine->update();
        window.snapshotSeen = false;
    }
}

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
        if (window->startupState == 2)
            serviceEngines(*window);
        window->redraw();
        Fl::unlock();
        Fl::awake(window);
    }
}
