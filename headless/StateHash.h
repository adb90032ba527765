#pragma once

#include <cstdint>

struct Game;

// A 64-bit FNV-1a hash of everything the rules keep: every field of the Game,
// every hydrant, zombie, water jet and bonus in list order (floats by their
// exact bits), the message, and the program-wide zombieClock passed in. Two
// runs that hash alike are, as far as the rules can tell, in the same state.
std::uint64_t hashGameState(const Game& game, int zombieClock);
