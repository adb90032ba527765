#include "game/placementIndex.h"

#include "game/rules.h"

bool usePlacementIndex = true;

namespace {

// Cells of 8 x 8 pixels: a question's reach (18 x 10 pixels) spans three or
// four columns and two or three rows, mostly empty cells and few entries to
// compare. The cells repeat every 16384 pixels along the street and every 512
// across it; places that far apart share a cell, which costs a few
// comparisons more but never changes an answer, since every entry is compared
// at its own place.
const float cellWidth = 8.0f;
const float cellHeight = 8.0f;
const unsigned columns = 2048;
const unsigned rows = 64;

// Below 2^21 a float has at least 1/8 pixel of resolution (1/4 just beyond),
// so a question's reach of a quarter pixel beyond the box covers every
// rounding of the subtractions in obstacleBlocksTarget and of its own bounds.
// Obstacles farther out than 2^22 can never block such a target and stay out
// of the cells; targets farther out than 2^21 (and non-finite ones) get the
// plain test.
const float exactTargetRange = 2097152.0f;
const float obstacleRange = 4194304.0f;
const float reachX = placementHalfWidth + 0.25f;
const float reachY = placementHalfHeight + 0.25f;
// Lift every place within obstacleRange above zero, where the conversion to
// unsigned rounds down; any monotone numbering of the lines would do.
const float columnOffset = obstacleRange / cellWidth;
const float rowOffset = obstacleRange / cellHeight;

bool isWithin(float x, float y, float range) {
    return std::fabs(x) < range && std::fabs(y) < range; // false for NaN
}

// The unwrapped column and row: monotone, so a range of places is a range of lines.
unsigned columnOf(float x) {
    return static_cast<unsigned>(x / cellWidth + columnOffset);
}

unsigned rowOf(float y) {
    return static_cast<unsigned>(y / cellHeight + rowOffset);
}

std::size_t cellAt(unsigned column, unsigned row) {
    return (row % rows) * columns + column % columns;
}

int cellOf(float x, float y) {
    return isWithin(x, y, obstacleRange) ? static_cast<int>(cellAt(columnOf(x), rowOf(y))) : -1;
}

} // namespace

void PlacementIndex::clear() {
    *this = PlacementIndex();
}

void PlacementIndex::takeInAppended(const Game& game) {
    // Lists that shrank without removeDeadZombies: start again.
    if (entryOfZombie.size() > game.zombies.size() || hydrantsTakenIn > game.hydrants.size())
        clear();
    const bool fresh = firstInCell.empty();
    if (fresh)
        firstInCell.assign(columns * rows, -1);
    const auto append = [&](float x, float y, int zombie) {
        const int cell = cellOf(x, y);
        if (cell == -1)
            return -1;
        const int entry = static_cast<int>(entries.size());
        entries.push_back({x, y, firstInCell[static_cast<std::size_t>(cell)], zombie});
        firstInCell[static_cast<std::size_t>(cell)] = entry;
        return entry;
    };
    for (; hydrantsTakenIn < game.hydrants.size(); ++hydrantsTakenIn)
        append(game.hydrants[hydrantsTakenIn].x, game.hydrants[hydrantsTakenIn].y, -1);
    for (std::size_t i = entryOfZombie.size(); i < game.zombies.size(); ++i)
        entryOfZombie.push_back(append(game.zombies[i].x, game.zombies[i].y, static_cast<int>(i)));
    if (fresh)
        layOutByCell();
}

// Puts the entries of each cell side by side, the cells in the order of the
// grid, so that a question reads a few short runs of memory.
void PlacementIndex::layOutByCell() {
    std::vector<Entry> laidOut;
    laidOut.reserve(entries.size());
    for (int& first : firstInCell) {
        int entry = first;
        if (entry != -1)
            first = static_cast<int>(laidOut.size());
        for (; entry != -1; entry = entries[static_cast<std::size_t>(entry)].next) {
            laidOut.push_back(entries[static_cast<std::size_t>(entry)]);
            Entry& copy = laidOut.back();
            copy.next = copy.next == -1 ? -1 : static_cast<int>(laidOut.size());
            if (copy.zombie != -1)
                entryOfZombie[static_cast<std::size_t>(copy.zombie)] =
                    static_cast<int>(laidOut.size() - 1);
        }
    }
    entries.swap(laidOut);
}

void PlacementIndex::relinkZombie(const Game& game, std::size_t zombieIndex) {
    if (zombieIndex >= entryOfZombie.size())
        return; // not taken in yet: it will be at its new place
    const Zombie& zombie = game.zombies[zombieIndex];
    int& entry = entryOfZombie[zombieIndex];
    const int cell = cellOf(zombie.x, zombie.y);
    if (entry != -1) {
        Entry& moved = entries[static_cast<std::size_t>(entry)];
        const int oldCell = cellOf(moved.x, moved.y);
        moved.x = zombie.x;
        moved.y = zombie.y;
        if (cell == oldCell)
            return;
        int* link = &firstInCell[static_cast<std::size_t>(oldCell)];
        while (*link != entry)
            link = &entries[static_cast<std::size_t>(*link)].next;
        *link = moved.next;
    }
    if (cell == -1) {
        entry = -1; // too far out to block anything: its slot stays unused
        return;
    }
    if (entry == -1) {
        entry = static_cast<int>(entries.size());
        entries.push_back({zombie.x, zombie.y, -1, static_cast<int>(zombieIndex)});
    }
    entries[static_cast<std::size_t>(entry)].next = firstInCell[static_cast<std::size_t>(cell)];
    firstInCell[static_cast<std::size_t>(cell)] = entry;
}

bool PlacementIndex::blocks(const Game& game, float fromX, float fromY, float tx, float ty) {
    if (firstInCell.empty() || entryOfZombie.size() != game.zombies.size() ||
        hydrantsTakenIn != game.hydrants.size())
        takeInAppended(game);
    const unsigned firstColumn = columnOf(tx - reachX);
    const unsigned lastColumn = columnOf(tx + reachX);
    const unsigned lastRow = rowOf(ty + reachY);
    for (unsigned row = rowOf(ty - reachY); row <= lastRow; ++row)
        for (unsigned column = firstColumn; column <= lastColumn; ++column)
            for (int k = firstInCell[cellAt(column, row)]; k != -1;
                 k = entries[static_cast<std::size_t>(k)].next) {
                const Entry& entry = entries[static_cast<std::size_t>(k)];
                if (obstacleBlocksTarget(entry.x, entry.y, fromX, fromY, tx, ty) &&
                    (entry.zombie == -1 ||
                     game.zombies[static_cast<std::size_t>(entry.zombie)].hp > 0))
                    return true;
            }
    return false;
}

bool answerPlaceFreeFromIndex(const Game& game, float fromX, float fromY, float dx, float dy,
                              bool& free) {
    const float tx = fromX + dx;
    const float ty = fromY + dy;
    if (!isWithin(tx, ty, exactTargetRange))
        return false;
    free = !obstacleBlocksTarget(game.playerX, game.playerY, fromX, fromY, tx, ty) &&
           !game.placementIndex.blocks(game, fromX, fromY, tx, ty);
    return true;
}
