#pragma once

#include <cstdint>
#include <string>

struct Game;

// One line describing the state of a run after `frame` frames, in a stable
// format for diffing, e.g.
// "frame 600 game 1 score 12 hp 87 distance 30 zombies 41 jets 14 bonuses 1 taken 0
//  hydrants 6 player 420.000 133.000 camera 170 mounted 4 gameOver 0 title 0
//  state 0123456789abcdef draws 0123456789abcdef"
// (one line; distance is (nextHydrantX - 200) / 10 as the HUD shows it).
// state is hashGameState of the Game and the program's zombieClock; draws is
// the drawHash passed in, 16 hex digits each. drenchwick-replay passes the
// hash of every draw call in all frames since its previous line, so that no
// frame's picture goes unseen (an end line right after a summary line covers
// no frames: the hash of nothing, cbf29ce484222325).
std::string stateSummary(int frame, int gameNumber, const Game& game, std::uint64_t drawHash);
