#pragma once

// The steps of a frame of play, one free procedure each, grouped by the file
// that holds them. gameFrame (gameFrame.cpp) calls them in a fixed order;
// input comes from the global inputEngine and drawing goes to the global
// graphicEngine (game/engines.h).

#include "game/DrawItem.h"
#include "game/Game.h"

#include <cmath>
#include <cstddef>

// gameFrame.cpp ---------------------------------------------------------------

// One frame: the title screen, or the twenty steps of play. Works on
// currentGame; returns false when SPACE asks for a restart after a game over.
bool gameFrame();

// movement.cpp ----------------------------------------------------------------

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

// True when a mover standing at (fromX, fromY) may step by (dx, dy): no
// obstacle (the player, a hydrant, a living zombie) within 8 in x and 4 in y
// of the target, bounds included. An obstacle exactly at (fromX, fromY) is the
// mover itself and is passed over.
bool isPlaceFree(const Game& game, float fromX, float fromY, float dx, float dy);
// The plain placement test, one pass over the player, the hydrants and the
// living zombies: the reference that the placement index must always agree with.
bool isPlaceFreeLinear(const Game& game, float fromX, float fromY, float dx, float dy);
// Moves zombie zombieIndex by (dx, dy) and its entry in the placement index
// with it: with removeDeadZombies, the only way a zombie moves or goes.
void moveZombie(Game& game, std::size_t zombieIndex, float dx, float dy);

// Direction keys move the player; returns true when a direction key was held
// (a walking frame), false after the game is over.
bool movePlayer(Game& game);
// Keeps playerY within the walking band 40..220.
void clampPlayerY(Game& game);
// The left edge pushes the player; the camera follows him one pixel a frame.
void scrollCamera(Game& game);
// A released direction key ends the walking step when the frame was no walking frame.
void stopWalking(Game& game, bool walkingFrame);
// Advances the walking step; returns the pose to show (0, 1 standing, 2).
int animatePlayer(Game& game);

// hose.cpp --------------------------------------------------------------------

// Pulls the player back onto the hose's circle around the mounted hydrant.
void tetherPlayer(Game& game);
// Mounting with a held A (prompt and progress bar), unmounting with a press.
void handleHose(Game& game);

// spawning.cpp ----------------------------------------------------------------

// A new hydrant ahead and its group of zombies once the player passes nextHydrantX.
void spawnHydrant(Game& game);
// Places the next hydrant 150 to 190 pixels beyond the trigger, drawing its x
// then its y, and moves the trigger on; no zombie group.
void placeNextHydrant(Game& game);
// Advances zombieClock; one zombie every 32nd frame of play.
void spawnPeriodicZombie(Game& game);
// Places one zombie on a free spot just outside the visible playfield; gives
// that zombie up after spawnZombieAttempts refused spots.
void spawnZombie(Game& game);
// Spots spawnZombie draws before it gives a zombie up.
constexpr int spawnZombieAttempts = 1000;

// zombies.cpp -----------------------------------------------------------------

// Contact damage, the chase step, animation and draw items of every zombie.
void updateZombies(Game& game, DrawList& drawList);
// Drops finished zombies and those left 100 pixels behind the camera.
void removeDeadZombies(Game& game);

// waterJets.cpp ---------------------------------------------------------------

// Jet pressure from the mounted hydrant's water while S is held; two new jets
// per frame while there is pressure.
void fireWaterJets(Game& game);
// Flight, fall and splash of every jet, with their draw items.
void moveWaterJets(Game& game, DrawList& drawList);
// Jets push and hurt the zombies they overlap; kills raise the score.
void hitZombies(Game& game);
// With this on, hitZombies passes over the zombies outside the box around all
// jets high enough to hit, which hurts and pushes exactly the same zombies;
// off, every zombie is tested against every jet (the benchmarks compare the two).
extern bool useJetReachTest;
// Drops the jets that have fallen through the ground.
void removeFallenJets(Game& game);

// bonuses.cpp -----------------------------------------------------------------

// Appends a bonus of a random type at (x, y).
void dropBonus(Game& game, float x, float y);
// Picks up the bonuses the player walks onto and appends the others' pictures.
void collectBonuses(Game& game, DrawList& drawList);
// The message a picked-up bonus of this type shows.
const char* bonusMessage(int type);

// scene.cpp -------------------------------------------------------------------

// A 16 x 16 picture of the sprite atlas, its top-left corner at (u, v),
// standing on the ground point (x, y) of the world.
DrawItem makeStandingItem(const Game& game, float x, float y, float u, float v);
// The player's item (always the first of the list), then one item per hydrant.
void addPlayerAndHydrantItems(const Game& game, int walkPose, DrawList& drawList);
// Sorts the list by depth and draws the street and every item, with the hose.
void drawScene(const Game& game, DrawList& drawList);
// The street: three strips and the scrolling rows of tiles.
void drawBackground(const Game& game);
// The hose from the mounted hydrant to the player.
void drawHose(const Game& game);

// hud.cpp ---------------------------------------------------------------------

// The title and how-to-play text.
void drawTitleScreen();
// A bar above hydrant h: a back quad and a fill quad fill pixels wide.
void drawHydrantBar(const Game& game, const Hydrant& hydrant, float fill, const float backColour[4],
                    const float fillColour[4]);
// The white "hold A" prompt above a hydrant.
void drawHoldPrompt(const Game& game, const Hydrant& hydrant);
// The mount progress bar above a hydrant.
void drawMountBar(const Game& game, const Hydrant& hydrant);
// The water gauge above the mounted hydrant, when there is one.
void drawWaterGauge(const Game& game);
// Panels and status lines; returns false when SPACE restarts a finished game
// (the frame ends there).
bool drawHud(Game& game);
