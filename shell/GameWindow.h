#pragma once

#include "shell/GameHost.h"

#include <FL/Fl_Gl_Window.H>

// The game's only window: 640 x 480, OpenGL. Its first two draws create the
// engines and the first Game; every later draw is one frame of the game.
class Fl_GameWindow : public Fl_Gl_Window {
public:
    // Opens the window at (x, y) with the game's size and title.
    Fl_GameWindow(int x, int y);

    // 0 before the first draw, 1 after it, 2 from the second draw on.
    int startupState = 0;
    // The start-up, the frames and the frame thread's service of the engines.
    GameHost host;
    // The input the game reads in place of the keyboard and the pads, for a
    // test program that plays a recorded run (not owned); null in the game.
    // The toolkit's engines are made all the same, as the game makes them.
    ie::XInputEngine* replacementInput = nullptr;

    // Start-up steps, then one frame of the game and the frame-rate read-out.
    void draw() override;
    // Hands every event to the input engine, then to the toolkit.
    int handle(int event) override;

private:
    void makeInputEngine();
    // Made anew, at the window's size, whenever the OpenGL context is new.
    void makeOpenGLEngine();
    void drawGameFrame();
};

// The window's callback: destroys the engines, prints "goodbye", exits with 0.
// The window itself is never deleted, so the host's Game and adapters go with
// the process, as the engines would.
[[noreturn]] void closeWindow(Fl_Widget* widget, void* data);

// The position that centres the window on the primary screen.
void centredWindowPosition(int& x, int& y);
