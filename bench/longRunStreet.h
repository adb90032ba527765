#pragma once

#include "game/Game.h"

// The street of a long run, for the benchmarks: the hydrants of sixty passed
// triggers, the fireman far along with his hose mounted on the hydrant beside
// him and the full jet pressure, and zombieCount living zombies on free spots
// spread over the street from just behind the playfield's left edge to the
// right, about one per 300 square pixels. The fireman's hit points are
// endless, so the crowd's contact never ends the game. The street is drawn
// from the Game's generator seeded with seed, which goes on from there.
Game makeLongRunStreet(int zombieCount, unsigned seed);

// The jets that a held S keeps in flight: about forty.
const int framesToFillTheJets = 24;
