#pragma once

#include "game/DrawItem.h"

// Every zombie of a long run has its item in the draw list, and most of them
// stand off screen. With this on, drawScene sorts and draws only the items
// that can reach the playfield, which gives the same picture; off, it sorts
// and draws them all (the benchmarks compare the two).
extern bool cullHiddenItems;

// True unless the item's picture lies wholly outside the 320 x 240 playfield.
bool canReachPlayfield(const DrawItem& item);
