#pragma once

#include "game/DrawItem.h"

// Every zombie of a long run would have its item in the draw list, and most
// of them stand off screen. With this on, the update steps append, and
// drawScene sorts and draws, only the items that can reach the playfield,
// which gives the same picture; off, every item is appended, sorted and drawn
// (the benchmarks compare the two).
extern bool cullHiddenItems;

// True unless the item's picture lies wholly outside the 320 x 240 playfield.
bool canReachPlayfield(const DrawItem& item);

// Appends the item to the frame's list unless culling is on and the item
// cannot reach the playfield. Whatever the item's picture draws from the generator
// is drawn before, so culling never changes the random sequence.
void appendUnlessHidden(DrawList& drawList, const DrawItem& item);
