#pragma once

#include <cstddef>
#include <vector>

struct Game;

// With thousands of zombies, testing every placement against every obstacle
// makes a frame cost the square of their number, so isPlaceFree answers from a
// grid of cells instead. The answers are exactly those of the plain loop;
// switched off, every test is the plain loop again (the benchmarks and the
// replay compare the two).
extern bool usePlacementIndex;

// The hydrants and zombies as lists of places per cell: a cache inside the
// Game, derived from its lists and no part of its state. Whether a zombie
// still blocks is read from the zombie when it is in the way, so only
// moveZombie and removeDeadZombies keep the index current; hydrants and
// zombies appended to the lists are taken in at the next question.
class PlacementIndex {
public:
    // True when some hydrant or living zombie of game blocks the target.
    bool blocks(const Game& game, float fromX, float fromY, float tx, float ty);
    // Follows zombie zombieIndex to its new place.
    void relinkZombie(const Game& game, std::size_t zombieIndex);
    // Forgets every entry: zombies were removed, so the indices changed.
    void clear();

private:
    // A hydrant's or zombie's place, and the next entry in its cell.
    struct Entry {
        float x;
        float y;
        int next;   // or -1
        int zombie; // its index in Game::zombies, or -1 for a hydrant
    };

    void takeInAppended(const Game& game);
    void layOutByCell();

    std::vector<int> firstInCell;   // or -1
    std::vector<Entry> entries;     // each cell's side by side, then later arrivals
    std::vector<int> entryOfZombie; // or -1 when it lies too far out to block anything
    std::size_t hydrantsTakenIn = 0;
};

// Answers the placement test from the game's index when the target lies where
// the index's answer is exact (within 2^21 pixels of the origin): sets free and
// returns true. Returns false, free untouched, otherwise.
bool answerPlaceFreeFromIndex(const Game& game, float fromX, float fromY, float dx, float dy,
                              bool& free);
