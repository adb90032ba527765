// A window that hands its events to the toolkit input engine exactly as the
// game window does, and prints a snapshot of the A key about every 17 ms, so
// that a script driving it with xdotool can see what the game would see.
//
// heldKeyProbe            the game-like window ("input probe")
// heldKeyProbe --other    a plain window ("other window") to take the focus away
// --plain-repeat          leave X's auto-repeat as it is (to see the fault)
// --trace                 also print the number of every event but mouse moves

#include "input/InputEngineFLTK13.h"
#include "input/detectableAutoRepeat.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Window.H>
#include <FL/gl.h>
#include <FL/x.H>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int scanA = 30;
const double tickSeconds = 0.017;
const double lifeSeconds = 120.0; // never outlive a script that died

bool traceEvents = false;
int keyDownEvents = 0;
int keyUpEvents = 0;
long snapshotCount = 0;

class ProbeWindow : public Fl_Gl_Window {
public:
    ProbeWindow() : Fl_Gl_Window(100, 100, 320, 240, "input probe") {}

    ie::InputEngineFLTK13 engine;

    int handle(int event) override {
        engine.handleEvent(event);
        countKeyEvents(event);
        if (traceEvents && event != FL_MOVE)
            std::printf("event %d\n", event);
        return Fl_Gl_Window::handle(event);
    }

    void draw() override {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

private:
    static void countKeyEvents(int event) {
        if (Fl::event_original_key() != 'a')
            return;
        if (event == FL_KEYDOWN)
            ++keyDownEvents;
        else if (event == FL_KEYUP)
            ++keyUpEvents;
    }
};

void takeSnapshot(void* data) {
    ie::InputEngineFLTK13& engine = static_cast<ProbeWindow*>(data)->engine;
    engine.update();
    std::printf("snapshot %ld key=%d keydowns=%d keyups=%d\n", ++snapshotCount,
                engine.keyDown(scanA) ? 1 : 0, keyDownEvents, keyUpEvents);
    Fl::repeat_timeout(tickSeconds, takeSnapshot, data);
}

void quit(void*) {
    std::exit(0);
}

int showOtherWindow() {
    Fl_Window window(500, 100, 200, 150, "other window");
    window.end();
    window.show();
    Fl::flush();
    std::printf("window %lu\n", static_cast<unsigned long>(fl_xid(&window)));
    Fl::add_timeout(lifeSeconds, quit);
    return Fl::run();
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool other = false;
    bool plainRepeat = false;
    for (int i = 1; i < argc; ++i) {
        other = other || std::strcmp(argv[i], "--other") == 0;
        plainRepeat = plainRepeat || std::strcmp(argv[i], "--plain-repeat") == 0;
        traceEvents = traceEvents || std::strcmp(argv[i], "--trace") == 0;
    }
    if (other)
        return showOtherWindow();

    ProbeWindow window;
    window.end();
    window.show();
    if (!plainRepeat)
        std::printf("detectable auto-repeat %d\n", ie::enableDetectableAutoRepeat() ? 1 : 0);
    Fl::flush();
    std::printf("window %lu\n", static_cast<unsigned long>(fl_xid(&window)));
    Fl::add_timeout(tickSeconds, takeSnapshot, &window);
    Fl::add_timeout(lifeSeconds, quit);
    return Fl::run();
}
