#pragma once

#include <string>

struct Game;

// One line describing the state of a run after `frame` frames, in a stable
// format for diffing, e.g.
// "frame 600 game 1 score 12 hp 87 distance 30 zombies 41 jets 14 bonuses 1 taken 0
//  hydrants 6 player 420.000 133.000 camera 170 mounted 4 gameOver 0 title 0"
// (one line; distance is (nextHydrantX - 200) / 10 as the HUD shows it).
std::string stateSummary(int frame, int gameNumber, const Game& game);
