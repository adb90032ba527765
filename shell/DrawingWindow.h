#pragma once

#include <functional>
#include <memory>

// A bare OpenGL window of the game's view size, double-buffered and centred
// on the screen, for the programs that draw the game's frames into a real
// window without the shell: the window benchmark and the frame tool. The
// toolkit stays behind it.
class DrawingWindow {
public:
    // Makes the window with this title; nothing shows before show.
    explicit DrawingWindow(const char* title);
    ~DrawingWindow();
    DrawingWindow(const DrawingWindow&) = delete;
    DrawingWindow& operator=(const DrawingWindow&) = delete;

    // Maps the window on the screen.
    void show();
    // Redraws the window once through the toolkit, with step as its drawing:
    // step runs with the window's OpenGL context current and the back buffer
    // as the target. Returns once step has run.
    void drawThroughToolkit(const std::function<void()>& step);
    // Makes the window's OpenGL context current outside a draw.
    void makeCurrent();
    // Shows the back buffer.
    void swapBuffers();
    // Lets the toolkit handle the events that are waiting, without waiting for more.
    void handlePendingEvents();

private:
    class Window;
    std::unique_ptr<Window> window;
};
