/*
 * Wraps one toolkit window whose draw does nothing but run a callback, which is set only while
 * drawThroughToolkit waits for it.
 */
#include "shell/DrawingWindow.h"

#include "shell/GameHost.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>

// The toolkit's window, calling back for each draw.
class DrawingWindow::Window : public Fl_Gl_Window {
public:
    Window(int x, int y, const char* title)
        : Fl_Gl_Window(x, y, GameHost::viewWidth, GameHost::viewHeight, title) {
        end();
    }
    std::function<void()> onDraw;
    void draw() override {
        if (onDraw)
            onDraw();
    }
};

DrawingWindow::DrawingWindow(const char* title) {
    Fl::visual(FL_DOUBLE | FL_RGB);
    // On a 1920 x 1080 work area this gives (640, 300).
    const int x = (Fl::w() - GameHost::viewWidth) / 2;
    const int y = (Fl::h() - GameHost::viewHeight) / 2;
    window = std::make_unique<Window>(x, y, title);
}

DrawingWindow::~DrawingWindow() = default;

void DrawingWindow::show() {
    window->show();
}

void DrawingWindow::drawThroughToolkit(const std::function<void()>& step) {
    bool drawn = false;
    window->onDraw = [&] {
        step();
        drawn = true;
    };
    // This only asks for a draw, which comes from the event loop below, so the window must have
    // been shown or the wait never ends.
    window->redraw();
    // The first draw comes once the window is mapped.
    while (!drawn)
        Fl::wait(0.01);
    // The callback refers to this call's locals and must not outlive them.
    window->onDraw = nullptr;
}

void DrawingWindow::makeCurrent() {
    window->make_current();
}

void DrawingWindow::swapBuffers() {
    window->swap_buffers();
}

void DrawingWindow::handlePendingEvents() {
    Fl::check();
}
