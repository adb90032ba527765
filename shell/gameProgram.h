#pragma once

#include <functional>

class Fl_GameWindow;

// The game's program from its first line to its end: the banner, the centred
// window shown with the command line (the toolkit's own switches; the game
// has none), the frame thread and the event loop, then closeWindow. The game's
// main and the window replay (a test program that plays a recorded run in
// this very window) both run it; prepare, when given, changes the window
// before it is shown. Never returns.
[[noreturn]] void runGameProgram(int argc, char** argv,
                                 const std::function<void(Fl_GameWindow&)>& prepare = {});
