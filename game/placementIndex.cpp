#include "game/placementIndex.h"

#include <algorithm>
#include <cmath>
#include <vector>

bool usePlacementIndex = true;

namespace {

// Cells of 16 x 16 pixels: a query's reach (18 x 10 pixels) spans two or three
// columns and one or two rows, and the columns of a row lie side by side in
// memory. The grid spans the living zombies; when they are spread too far for
// the limits, the cells grow by powers of two.
const float smallestCellWidth = 16.0f;
const float smallestCellHeight = 16.0f;
const int maxColumns = 4096;
const int maxRows = 64;

// Below 2^21 a float has at least 1/8 pixel of resolution, so the query's
// reach of one pixel beyond the box covers every rounding of the subtractions
// in obstacleBlocksTarget. Obstacles farther out than 2^22 can never block such
// a target and stay out of the grid; targets farther out than 2^21 (and
// non-finite ones) get the plain test.
const float exactTargetRange = 2097152.0f;
const float obstacleRange = 4194304.0f;
const float reachX = placementHalfWidth + 1.0f;
const float reachY = placementHalfHeight + 1.0f;

// A zombie stays in the cell where the grid was built while it moves less than
// this far from that place (the queries reach that much farther); one that
// moves farther, and every zombie that arrives during the pass, is looked at
// by every query, until there are so many that the grid is built anew.
const float driftLimit = 2.0f;
const std::size_t maxLooseEntries = 256;

bool isWithin(float x, float y, float range) {
    return std::fabs(x) < range && std::fabs(y) < range; // false for NaN
}

bool isObstacle(const Zombie& zombie) {
    return zombie.hp > 0 && isWithin(zombie.x, zombie.y, obstacleRange);
}

struct Point {
    float x;
    float y;
};

// A point that blocks nothing: every comparison with NaN is false.
const Point noObstacle = {NAN, NAN};

// The hydrants and the living zombies of one game, sorted by cell, each cell's
// points side by side, then the loose points. Zombies that move within the
// drift limit are updated where they lie; zombies that die become noObstacle.
class PlacementGrid {
public:
    void build(const Game& game);
    // Re-reads zombie zombieIndex (a new one is appended).
    void refreshZombie(const Game& game, int zombieIndex);
    // True when some hydrant or living zombie blocks the target.
    bool blocks(float fromX, float fromY, float tx, float ty) const;
    // False when hydrants or zombies were added behind the grid's back, or
    // when the loose points have become too many to look at in every query.
    bool isCurrentFor(const Game& game) const {
        return game.hydrants.size() == hydrantCount && game.zombies.size() == slotOfZombie.size() &&
               points.size() - sortedCount <= maxLooseEntries;
    }

private:
    void fitCells(const Game& game);
    // Monotone in x and y, so a range of places maps to a range of cells.
    int columnOf(float x) const;
    int rowOf(float y) const;
    int cellOf(float x, float y) const { return rowOf(y) * columns + columnOf(x); }
    void loosen(int zombieIndex, const Zombie& zombie);

    float originX = 0;
    float originY = 0;
    float inverseCellWidth = 1;
    float inverseCellHeight = 1;
    int columns = 1;
    int rows = 1;
    std::size_t hydrantCount = 0;
    std::size_t sortedCount = 0;
    float drift = 0;            // the farthest a sorted point has moved from where it was sorted
    std::vector<int> cellStart; // the first sorted point of each cell, and the end
    std::vector<Point> points;
    std::vector<Point> sortedAt;   // where each sorted point was when it was sorted
    std::vector<int> slotOfZombie; // its index in points, or -1 while it is no obstacle
    std::vector<int> cellOfSource; // scratch of the build: hydrants, then zombies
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

void PlacementGrid::build(const Game& game) {
    fitCells(game);
    hydrantCount = game.hydrants.size();
    const std::size_t zombieCount = game.zombies.size();
    // A counting sort by cell: count, turn the counts into starts, place.
    cellStart.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) + 1, 0);
    cellOfSource.assign(hydrantCount + zombieCount, -1);
    for (std::size_t k = 0; k < hydrantCount; ++k) {
        const Hydrant& hydrant = game.hydrants[k];
        if (isWithin(hydrant.x, hydrant.y, obstacleRange))
            cellOfSource[k] = cellOf(hydrant.x, hydrant.y);
    }
    for (std::size_t i = 0; i < zombieCount; ++i) {
        const Zombie& zombie = game.zombies[i];
        if (isObstacle(zombie))
            cellOfSource[hydrantCount + i] = cellOf(zombie.x, zombie.y);
    }
    for (int cell : cellOfSource)
        if (cell != -1)
            ++cellStart[static_cast<std::size_t>(cell) + 1];
    for (std::size_t cell = 1; cell < cellStart.size(); ++cell)
        cellStart[cell] += cellStart[cell - 1];
    sortedCount = static_cast<std::size_t>(cellStart.back());
    points.resize(sortedCount);
    sortedAt.resize(sortedCount);
    slotOfZombie.assign(zombieCount, -1);
    // Placing a point advances its cell's start; the starts are moved back after.
    for (std::size_t source = 0; source < cellOfSource.size(); ++source) {
        const int cell = cellOfSource[source];
        if (cell == -1)
            continue;
        const int slot = cellStart[static_cast<std::size_t>(cell)]++;
        Point point;
        if (source < hydrantCount) {
            point = {game.hydrants[source].x, game.hydrants[source].y};
        } else {
            const Zombie& zombie = game.zombies[source - hydrantCount];
            point = {zombie.x, zombie.y};
            slotOfZombie[source - hydrantCount] = slot;
        }
        points[static_cast<std::size_t>(slot)] = point;
        sortedAt[static_cast<std::size_t>(slot)] = point;
    }
    for (std::size_t cell = cellStart.size() - 1; cell > 0; --cell)
        cellStart[cell] = cellStart[cell - 1];
    cellStart[0] = 0;
    drift = 0;
}

void PlacementGrid::loosen(int zombieIndex, const Zombie& zombie) {
    slotOfZombie[static_cast<std::size_t>(zombieIndex)] = static_cast<int>(points.size());
    points.push_back({zombie.x, zombie.y});
}

void PlacementGrid::refreshZombie(const Game& game, int zombieIndex) {
    const std::size_t index = static_cast<std::size_t>(zombieIndex);
    if (index >= slotOfZombie.size())
        slotOfZombie.resize(index + 1, -1);
    const Zombie& zombie = game.zombies[index];
    const int slot = slotOfZombie[index];
    if (!isObstacle(zombie)) {
        if (slot != -1)
            points[static_cast<std::size_t>(slot)] = noObstacle;
        slotOfZombie[index] = -1;
        return;
    }
    if (slot == -1) {
        loosen(zombieIndex, zombie);
        return;
    }
    if (static_cast<std::size_t>(slot) < sortedCount) {
        const Point& sorted = sortedAt[static_cast<std::size_t>(slot)];
        const float moved =
            std::max(std::fabs(zombie.x - sorted.x), std::fabs(zombie.y - sorted.y));
        if (!(moved <= driftLimit)) {
            points[static_cast<std::size_t>(slot)] = noObstacle;
            loosen(zombieIndex, zombie);
            return;
        }
        drift = std::max(drift, moved);
    }
    points[static_cast<std::size_t>(slot)] = {zombie.x, zombie.y};
}

bool PlacementGrid::blocks(float fromX, float fromY, float tx, float ty) const {
    // obstacleBlocksTarget for every point of the range without a branch per
    // point: the ranges are short and a hit is rare, so a loop that stops at
    // the first hit mostly mispredicts its own end.
    const auto blocksInRange = [&](std::size_t first, std::size_t end) {
        int blocked = 0;
        for (std::size_t k = first; k < end; ++k) {
            const Point point = points[k];
            const int insideBox = static_cast<int>(std::fabs(point.x - tx) <= placementHalfWidth) &
                                  static_cast<int>(std::fabs(point.y - ty) <= placementHalfHeight);
            const int isMover =
                static_cast<int>(point.x == fromX) & static_cast<int>(point.y == fromY);
            blocked |= insideBox & (isMover ^ 1);
        }
        return blocked != 0;
    };
    // A sorted point may have moved up to drift away from its cell.
    const float farX = reachX + drift;
    const float farY = reachY + drift;
    const int firstColumn = columnOf(tx - farX);
    const int lastColumn = columnOf(tx + farX);
    const int lastRow = rowOf(ty + farY);
    for (int row = rowOf(ty - farY); row <= lastRow; ++row) {
        const std::size_t rowStart =
            static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
        if (blocksInRange(static_cast<std::size_t>(cellStart[rowStart + firstColumn]),
                          static_cast<std::size_t>(cellStart[rowStart + lastColumn + 1])))
            return true;
    }
    return blocksInRange(sortedCount, points.size());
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
    if (!openPass.built || !openPass.grid.isCurrentFor(game)) {
        openPass.grid.build(game);
        openPass.built = true;
    }
    free = !obstacleBlocksTarget(game.playerX, game.playerY, fromX, fromY, tx, ty) &&
           !openPass.grid.blocks(fromX, fromY, tx, ty);
    return true;
}
