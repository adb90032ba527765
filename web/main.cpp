// The browser's shell: the page's canvas instead of the window, animation
// frames instead of the frame thread, and the host does the rest as it does
// on the desktop. The page (index.html) calls main once the player has
// clicked or pressed a key, so that the browser lets the sound play. Each
// game on the page is an instance of its own (Play again makes a fresh one),
// so what the program leaves on the page at its end, it releases.

#include "game/Game.h"
#include "input/toolkitEvents.h"
#include "shell/GameHost.h"
#include "shell/log.h"
#include "sound/ZSoundEngineOpenAL.h"
#include "web/InputEngineWeb.h"
#include "web/ZGamepadsWeb.h"
#include "web/ZGraphicEngineWebGL.h"
#include "web/tickBudget.h"
#include "web/webGLContext.h"

#include <AL/alc.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>
#include <unistd.h>

// Closes every AudioContext that the program's OpenAL opened and takes away
// their listeners (web/webAudio.js): OpenAL's own ends leave them open, and
// the page may start the program again.
extern "C" void releaseWebAudio();

// Calls the page's Module callback of that name, when the page has one.
EM_JS(void, tellPage, (const char* callback), {
    var name = UTF8ToString(callback);
    if (Module[name])
        Module[name]();
});

namespace {

const char* const canvas = "#canvas";

GameHost* host = nullptr;
ie::InputEngineWeb* webInput = nullptr;
ie::ZGamepadsWeb* gamepads = nullptr;
se::ZSoundEngineOpenAL* soundEngine = nullptr;
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;

// 0: the loading screen is up; 1: the sound and the first Game are made; 2: playing.
int startupState = 0;
bool hidden = false;
bool contextLost = false;
bool contextRestored = false;
// When the context was lost, or the tab shown again while it was.
double contextLostSince = 0;
// How long the game waits for a lost context before it gives up, in ms.
const double contextWait = 5000;
TickBudget ticks;
TickRate rate;
int ticksRun = 0;

// The data lies one level up, in /game/gfx and /game/sfx, as beside the
// desktop's build folder; the log goes beside the program.
void enterGameFolder() {
    mkdir("/game", 0755);
    mkdir("/game/run", 0755);
    if (chdir("/game/run") != 0)
        logError("Cannot enter the game's folder /game/run", "Shell");
}

void pauseSound(bool pause) {
    if (!soundEngine)
        return;
    using DeviceCall = void (*)(ALCdevice*);
    const char* name = pause ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
    if (auto call = reinterpret_cast<DeviceCall>(alcGetProcAddress(soundEngine->device, name)))
        call(soundEngine->device);
}

// Emscripten's OpenAL hands queued buffers over to Web Audio from timers on
// the page's thread, only 100 ms ahead of the sound (AL.QUEUE_LOOKAHEAD). The
// music keeps two buffers of about 186 ms queued, so with the second one not
// yet handed over, a page busy for longer than the rest of the first (a slow
// frame, a garbage collection) plays a gap of silence although the next audio
// waits in the queue. Handing over the whole queue at once lets the music ride
// out any stall shorter than what is queued.
void scheduleWholeMusicQueue() {
    // The longest two chunks can last: 16-bit mono at 8000 Hz, the lowest MP3 rate.
    const double longestQueue = 2.0 * se::ZSoundEngineOpenAL::chunkSize / (2 * 8000);
    EM_ASM({ AL.QUEUE_LOOKAHEAD = $0; }, longestQueue);
}

// The music's stream is serviced between the frames too, on a timer of its
// own. Under load the browser's animation frames come far apart (measured on
// a busy machine: 42 ms apart as a rule, one in twenty more than 370 ms,
// while a 10 ms timer kept within 27 ms), longer than the queue's second
// buffer lasts; the timer refills a played buffer as soon as OpenAL counts
// it. The effects and the loop's restart keep to the ticks: a track that has
// ended waits for the next tick's service to start again.
const int musicServiceMs = 10;
int musicServiceTimer = 0;

// A timer of the browser's own, not emscripten_set_interval: that one counts
// as a reason to keep the program running, and the page would never hear of
// its end. Emscripten's callUserCallback ends the program the way the frame
// loop does when the service fails, and calls nothing once it has ended.
void startMusicService() {
    musicServiceTimer = EM_ASM_INT(
        {
            return setInterval(
                function() { callUserCallback(function() { Module["_serviceMusic"](); }); }, $0);
        },
        musicServiceMs);
}

void stopMusicService() {
    EM_ASM({ clearInterval($0); }, musicServiceTimer);
}

bool paused() {
    return hidden || contextLost;
}

// The game and its music stand still while the tab is in the background or
// the picture is lost; they go on from where they stopped, without making up
// for the time away.
void pauseOrGoOn(bool wasPaused) {
    if (paused() == wasPaused)
        return;
    pauseSound(paused());
    if (!paused()) {
        restartTicks(ticks);
        restartRate(rate);
    }
}

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    const bool wasPaused = paused();
    hidden = event->hidden;
    // A browser may hold a context back while the tab is away: the wait
    // starts again when the player can see the page.
    if (!hidden)
        contextLostSince = emscripten_get_now();
    pauseOrGoOn(wasPaused);
    return EM_FALSE;
}

// The browser may take the WebGL context away (a driver reset, too many
// contexts) and give a fresh one back: the game waits, and the page tells the
// player why nothing moves. Asking for it back is preventing the loss's
// default.
EM_BOOL onContextLost(int, const void*, void*) {
    logMessage("The WebGL context is lost.", "GE");
    const bool wasPaused = paused();
    contextLost = true;
    contextLostSince = emscripten_get_now();
    pauseOrGoOn(wasPaused);
    tellPage("onContextLost");
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    contextRestored = true;
    return EM_FALSE;
}

// In the loop, like every other step that may end the program with an error:
// the textures went with the old context.
void setUpGraphicsAgain() {
    const bool wasPaused = paused();
    contextRestored = false;
    contextLost = false;
    delete webGLEngine;
    webGLEngine = new ge::ZGraphicEngineWebGL(GameHost::viewWidth, GameHost::viewHeight);
    host->setUpGraphics(*webGLEngine, loadWebGLTexture);
    tellPage("onContextRestored");
    pauseOrGoOn(wasPaused);
}

// A context that has not come back by now is not coming back.
void giveUpOnLostContext() {
    if (emscripten_get_now() - contextLostSince > contextWait)
        logError("The WebGL context was lost and has not come back.", "GE");
}

[[noreturn]] void endGame() {
    emscripten_cancel_main_loop();
    stopMusicService();
    GameHost::EngineDestroyers destroy;
    destroy.graphics = [] {
        delete webGLEngine;
        webGLEngine = nullptr;
        destroyWebGLContext(context, canvas);
    };
    destroy.input = [] {
        delete webInput;
        webInput = nullptr;
        delete gamepads;
        gamepads = nullptr;
    };
    destroy.sound = [] {
        delete soundEngine;
        soundEngine = nullptr;
        releaseWebAudio();
    };
    GameHost::endProgram(destroy);
}

void animationFrame() {
    // Escape ends the game at any moment, as on the desktop; it ends here, in
    // the loop, where the browser expects the program to stop.
    if (webInput->escapePressed)
        endGame();
    if (hidden)
        return;
    if (contextRestored)
        setUpGraphicsAgain();
    if (contextLost) {
        giveUpOnLostContext();
        return;
    }
    switch (startupState) {
    case 0:
        // The loading screen has been on the canvas for one animation frame.
        soundEngine = new se::ZSoundEngineOpenAL();
        host->startSoundAndGame(*soundEngine, [](int track, const char* path) {
            soundEngine->musicFiles[track] = path;
        });
        startupState = 1;
        startMusicService();
        return;
    case 1:
        restartTicks(ticks);
        startupState = 2;
        break;
    default:
        break;
    }
    const double now = emscripten_get_now();
    for (int tick = takeTicks(ticks, now); tick > 0; --tick) {
        countTick(rate, now);
        host->serviceEngines();
        host->playFrame();
        ++ticksRun;
    }
}

} // namespace

// The music's service between the frames (startMusicService).
extern "C" EMSCRIPTEN_KEEPALIVE void serviceMusic() {
    if (paused() || startupState == 0 || soundEngine->currentMusic() < 0)
        return;
    // Emscripten's OpenAL counts the buffers played only when a timer of its
    // own comes round (every 25 ms); asking where the source plays brings the
    // count up to date, so a played buffer is refilled at once.
    ALfloat playedSeconds = 0;
    alGetSourcef(soundEngine->musicSource, AL_SEC_OFFSET, &playedSeconds);
    if (!soundEngine->serviceMusicStream())
        logError(soundEngine->musicFailure.c_str(), "SE");
}

// The ticks run since the start, for the page's scripts: the browser tests
// hold a key for a number of ticks, as a recorded run does for frames.
extern "C" EMSCRIPTEN_KEEPALIVE int ticksPlayed() {
    return ticksRun;
}

// Where the fireman stands, for the browser tests: whether a key held, let go
// or lost with the focus walks him or not.
extern "C" EMSCRIPTEN_KEEPALIVE float playerX() {
    return startupState > 0 ? host->game().playerX : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE float playerY() {
    return startupState > 0 ? host->game().playerY : 0;
}

// Whether the current snapshot holds the key (a scan code, ie::ScanCode), for
// the browser tests: a key held by any input method is seen by the game at
// its next tick, whatever the game then makes of it, so a test can judge that
// an input reached the game however many ticks its steps take.
extern "C" EMSCRIPTEN_KEEPALIVE int keyHeld(int key) {
    return webInput && webInput->keyDown(key) ? 1 : 0;
}

// The page's on-screen controls hold and let go of keys by KeyboardEvent.code,
// as the keyboard does.
extern "C" EMSCRIPTEN_KEEPALIVE void touchKey(const char* code, int down) {
    if (webInput)
        webInput->touchKey(code, down != 0);
}

int main() {
    GameHost::printBanner();
    enterGameFolder();
    scheduleWholeMusicQueue();

    context = createWebGLContext(canvas);
    gamepads = new ie::ZGamepadsWeb();
    webInput = new ie::InputEngineWeb();
    webInput->gamepads = gamepads;
    // The page has the focus: the player's click, key or tap on it called main.
    webInput->applyEvent(ie::EventFocus, 0, 0, 0, 0);
    webGLEngine = new ge::ZGraphicEngineWebGL(GameHost::viewWidth, GameHost::viewHeight);
    host = new GameHost();
    host->startInputAndGraphics(*webInput, *webGLEngine, loadWebGLTexture);
    host->frameRate = [] { return rate.perSecond; };
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
    emscripten_set_webglcontextlost_callback(canvas, nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, nullptr, EM_FALSE, onContextRestored);

    emscripten_set_main_loop(animationFrame, 0, 1);
    return 0;
}
