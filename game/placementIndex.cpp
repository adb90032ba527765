#include "game/placementIndex.h"

#include <algorithm>
#include <vector>

bool usePlacementIndex = true;

namespace {

// A cell at least as large as the placement box, so that a query looks at two
// or three columns and rows. The grid spans the living zombies; when they are
// spread too far for the limits, the cells grow by powers of two.
const float smallestCellWidth = 16.0f;
const float smallestCellHeight = 8.0f;
const int maxColumns = 2048;
const int maxRows = 128;

// Below 2^21 a float has at least 1/8 pixel of resolution, so the query's
// reach of one pixel beyond the box covers every rounding of the subtractions
// in obstacleBlocksTarget. Obstacles farther out than 2^22 can never block such
// a target and stay out of the grid; targets farther out than 2^21 (and
// non-finite ones) get the plain test.
const float exactTargetRange = 2097152.0f;
const float obstacleRange = 4194304.0f;
const float reachX = placementHalfWidth + 1.0f;
const float reachY = placementHalfHeight + 1.0f;

bool isWithin(float x, float y, float range) {
    return std::fabs(x) < range && std::fabs(y) < range; // false for NaN
}

bool isObstacle(const Zombie& zombie) {
    return zombie.hp > 0 && isWithin(zombie.x, zombie.y, obstacleRange);
}

// The hydrants and the living zombies of one game, each in a cell's
// doubly-linked list so that a zombie that moves or dies leaves its cell in
// constant time. Entry k is hydrant k, entry hydrantCount + i is zombie i.
class PlacementGrid {
public:
    void build(const Game& game);
    // Re-reads zombie zombieIndex (a new one is appended).
    void refreshZombie(const Game& game, int zombieIndex);
    // True when some hydrant or living zombie blocks the target.
    bool blocks(float fromX, float fromY, float tx, float ty) const;
    // False when hydrants or zombies were added behind the grid's back.
    bool matches(const Game& game) const {
        return game.hydrants.size() == hydrantCount &&
               game.zombies.size() + hydrantCount == entries.size();
    }

private:
    struct Entry {
        float x;
        float y;
        int cell; // -1 while the entry is no obstacle
        int next;
        int previous;
    };

    void fitCells(const Game& game);
    // Monotone in x and y, so a range of places maps to a range of cells.
    int columnOf(float x) const;
    int rowOf(float y) const;
    void link(int entry, int cell);
    void unlink(int entry);

    float originX = 0;
    float originY = 0;
    float inverseCellWidth = 1;
    float inverseCellHeight = 1;
    int columns = 1;
    int rows = 1;
    std::size_t hydrantCount = 0;
    std::vector<int> firstInCell;
    std::vector<Entry> entries;
};

void PlacementGrid::fitCells(const Game& game) {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    const auto include = [&](float x, float y) {
        if (!isWithin(x, y, obstacleRange))
            return;
        minX = any ? std::min(minX, x) : x;
        maxX = any ? std::max(maxX, x) : x;
        minY = any ? std::min(minY, y) : y;
        maxY = any ? std::max(maxY, y) : y;
        any = true;
    };
    // The zombies are where the queries are; hydrants outside their span
    // share the border cells.
    for (const Zombie& zombie : game.zombies)
        if (zombie.hp > 0)
            include(zombie.x, zombie.y);
    if (!any)
        for (const Hydrant& hydrant : game.hydrants)
            include(hydrant.x, hydrant.y);
    float cellWidth = smallestCellWidth;
    while ((maxX - minX) / cellWidth + 3 > static_cast<float>(maxColumns))
        cellWidth *= 2;
    float cellHeight = smallestCellHeight;
    while ((maxY - minY) / cellHeight + 3 > static_cast<float>(maxRows))
        cellHeight *= 2;
    // One spare cell on each side keeps the zombies' first steps off the border.
    originX = minX - cellWidth;
    originY = minY - cellHeight;
    inverseCellWidth = 1.0f / cellWidth;
    inverseCellHeight = 1.0f / cellHeight;
    columns = static_cast<int>((maxX - minX) / cellWidth) + 3;
    rows = static_cast<int>((maxY - minY) / cellHeight) + 3;
}

int PlacementGrid::columnOf(float x) const {
    const float column = (x - originX) * inverseCellWidth;
    return static_cast<int>(std::min(std::max(column, 0.0f), static_cast<float>(columns - 1)));
}

int PlacementGrid::rowOf(float y) const {
    const float row = (y - originY) * inverseCellHeight;
    return static_cast<int>(std::min(std::max(row, 0.0f), static_cast<float>(rows - 1)));
}

void PlacementGrid::link(int entry, int cell) {
    Entry& linked = entries[entry];
    linked.cell = cell;
    linked.previous = -1;
    linked.next = firstInCell[cell];
    if (linked.next != -1)
        entries[linked.next].previous = entry;
    firstInCell[cell] = entry;
}

void PlacementGrid::unlink(int entry) {
    Entry& unlinked = entries[entry];
    if (unlinked.previous != -1)
        entries[unlinked.previous].next = unlinked.next;
    else
        firstInCell[unlinked.cell] = unlinked.next;
    if (unlinked.next != -1)
        entries[unlinked.next].previous = unlinked.previous;
    unlinked.cell = -1;
}

void PlacementGrid::build(const Game& game) {
    fitCells(game);
    firstInCell.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), -1);
    hydrantCount = game.hydrants.size();
    entries.assign(hydrantCount + game.zombies.size(), Entry{0, 0, -1, -1, -1});
    for (std::size_t k = 0; k < hydrantCount; ++k) {
        const Hydrant& hydrant = game.hydrants[k];
        if (!isWithin(hydrant.x, hydrant.y, obstacleRange))
            continue;
        entries[k].x = hydrant.x;
        entries[k].y = hydrant.y;
        link(static_cast<int>(k), rowOf(hydrant.y) * columns + columnOf(hydrant.x));
    }
    for (std::size_t i = 0; i < game.zombies.size(); ++i) {
        const Zombie& zombie = game.zombies[i];
        if (!isObstacle(zombie))
            continue;
        const int entry = static_cast<int>(hydrantCount + i);
        entries[entry].x = zombie.x;
        entries[entry].y = zombie.y;
        link(entry, rowOf(zombie.y) * columns + columnOf(zombie.x));
    }
}

void PlacementGrid::refreshZombie(const Game& game, int zombieIndex) {
    const std::size_t entry = hydrantCount + static_cast<std::size_t>(zombieIndex);
    if (entry >= entries.size())
        entries.resize(entry + 1, Entry{0, 0, -1, -1, -1});
    const Zombie& zombie = game.zombies[static_cast<std::size_t>(zombieIndex)];
    Entry& refreshed = entries[entry];
    if (!isObstacle(zombie)) {
        if (refreshed.cell != -1)
            unlink(static_cast<int>(entry));
        return;
    }
    refreshed.x = zombie.x;
    refreshed.y = zombie.y;
    const int cell = rowOf(zombie.y) * columns + columnOf(zombie.x);
    if (cell == refreshed.cell)
        return;
    if (refreshed.cell != -1)
        unlink(static_cast<int>(entry));
    link(static_cast<int>(entry), cell);
}

bool PlacementGrid::blocks(float fromX, float fromY, float tx, float ty) const {
    const int firstColumn = columnOf(tx - reachX);
    const int lastColumn = columnOf(tx + reachX);
    const int firstRow = rowOf(ty - reachY);
    const int lastRow = rowOf(ty + reachY);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            for (int entry = firstInCell[row * columns + column]; entry != -1;
                 entry = entries[entry].next)
                if (obstacleBlocksTarget(entries[entry].x, entries[entry].y, fromX, fromY, tx, ty))
                    return true;
    return false;
}

// The one open pass: the rules run on one thread, one game at a time.
struct OpenPass {
    const Game* game = nullptr;
    int depth = 0;
    bool built = false;
    PlacementGrid grid;
};

OpenPass openPass;

} // namespace

PlacementPass::PlacementPass(const Game& game) {
    joined = openPass.depth == 0 || openPass.game == &game;
    if (!joined)
        return;
    if (openPass.depth == 0) {
        openPass.game = &game;
        openPass.built = false;
    }
    ++openPass.depth;
}

PlacementPass::~PlacementPass() {
    if (!joined)
        return;
    if (--openPass.depth == 0) {
        openPass.game = nullptr;
        openPass.built = false;
    }
}

void refreshPlacementOf(const Game& game, int zombieIndex) {
    if (openPass.built && openPass.game == &game)
        openPass.grid.refreshZombie(game, zombieIndex);
}

bool answerPlaceFreeFromIndex(const Game& game, float fromX, float fromY, float dx, float dy,
                              bool& free) {
    if (openPass.game != &game)
        return false;
    const float tx = fromX + dx;
    const float ty = fromY + dy;
    if (!isWithin(tx, ty, exactTargetRange))
        return false;
    if (!openPass.built || !openPass.grid.matches(game)) {
        openPass.grid.build(game);
        openPass.built = true;
    }
    free = !obstacleBlocksTarget(game.playerX, game.playerY, fromX, fromY, tx, ty) &&
           !openPass.grid.blocks(fromX, fromY, tx, ty);
    return true;
}
