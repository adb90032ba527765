#pragma once

#include "game/Game.h"

#include <cmath>

// With thousands of zombies, testing every placement against every obstacle
// makes a frame cost the square of their number. Inside a pass over the
// zombies the placement test answers from a grid of cells instead, and the hit
// test skips the zombies that no jet can reach. Both give exactly the answers
// of the plain loops; switched off, every test is the plain loop again (the
// benchmarks and the replay compare the two).
extern bool usePlacementIndex;

// Half the size of the box around every ground point that nothing else may enter.
const float placementHalfWidth = 8.0f;
const float placementHalfHeight = 4.0f;

// An obstacle at (ox, oy) blocks the target (tx, ty) unless it is the mover
// itself, recognised only by standing exactly on the mover's point.
inline bool obstacleBlocksTarget(float ox, float oy, float fromX, float fromY, float tx, float ty) {
    if (ox == fromX && oy == fromY)
        return false;
    return std::fabs(ox - tx) <= placementHalfWidth && std::fabs(oy - ty) <= placementHalfHeight;
}

// The plain placement test, one pass over the player, the hydrants and the
// living zombies: the reference that the index must always agree with.
bool isPlaceFreeLinear(const Game& game, float fromX, float fromY, float dx, float dy);

// While a pass is open for a game, isPlaceFree answers for that game from a
// grid of its hydrants and living zombies, built at the pass's first query.
// Whoever moves, kills or appends a zombie during the pass reports it with
// refreshPlacementOf. Passes nest; one opened for another game while a pass is
// open changes nothing (that game gets the plain test).
class PlacementPass {
public:
    // Opens a pass for game, or joins the one already open for it.
    explicit PlacementPass(const Game& game);
    // Closes the pass when it is the outermost one; the grid is dropped.
    ~PlacementPass();
    PlacementPass(const PlacementPass&) = delete;
    PlacementPass& operator=(const PlacementPass&) = delete;

private:
    bool joined;
};

// Brings zombie zombieIndex of game up to date in the open pass's grid: its
// place, whether it is still an obstacle, or its arrival at the end of the list.
void refreshPlacementOf(const Game& game, int zombieIndex);

// Answers the placement test from the grid when a pass is open for game and
// the target lies where the grid's answer is exact (within 2^21 pixels of the
// origin): sets free and returns true. Returns false, free untouched, otherwise.
bool answerPlaceFreeFromIndex(const Game& game, float fromX, float fromY, float dx, float dy,
                              bool& free);
