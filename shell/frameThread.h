#pragma once

class Fl_GameWindow;

// Paces the game from a thread of its own: at most one tick every 17 ms, each
// servicing the music, taking the input snapshot and asking for a redraw under
// the toolkit lock. Never returns.
void frameThread(void* window);

// The measured ticks per second, for the read-out.
float framesPerSecond();
