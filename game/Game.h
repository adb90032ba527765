#pragma once

#include "game/placementIndex.h"
#include "game/random.h"

#include <string>
#include <vector>

// The complete state of one run. Plain records held by value: the rules are
// free procedures over a Game, and a restart is a freshly constructed Game.
// Positions are world pixels of the 320 x 240 logical screen, x to the right
// along the street without limit, y downward; an object's position is its
// ground point.

struct Hydrant {
    float x = 0;
    float y = 0;
    float mountProgress = 0; // 0 up to 100, the hose is mounted at 100
    int water = 1000;        // one unit per frame of charging the jets
};

struct Zombie {
    // Changed only by moveZombie and removed only by removeDeadZombies, which
    // keep the placement index current.
    float x = 0;
    float y = 0;
    int animCounter = 0; // walk animation, counts down and wraps to 16
    int hp = 10;         // 0: dying
    int deathTimer = 0;  // frames of the dying animation left
};

struct WaterJet {
    float x = 0; // ground point under the drop
    float y = 0;
    float height = 0; // height of the drop above its ground point
    float vx = 0;
    float vy = 0;
    float vz = 0; // fall speed, subtracted from height every frame
    int gravityDelay = 0;
};

enum BonusType : int {
    BonusHose = 0,
    BonusJetPower = 1,
    BonusSpeed = 2,
    BonusMountSpeed = 3,
    BonusSlowZombies = 4,
    BonusFirstAid = 5,
    BonusKillAll = 6,
};

struct Bonus {
    float x = 0;
    float y = 0;
    int type = BonusHose;
    bool taken = false;
};

struct Game {
    // Sets every field to its starting value, seeds the generator with the
    // current time in seconds and places the three starting hydrants.
    Game();

    float playerX = 160;
    float playerY = 120;
    int direction = 0;  // 0 DOWN, 1 RIGHT, 2 UP, 3 LEFT: the key that moved the player last
    int facingLeft = 0; // 1 while facing left
    int walkCounter = 0;
    int walkPhase = 1; // +1 or -1: which leg the walking picture shows
    int cameraX = 0;   // world x of the playfield's left edge; never decreases
    float zombieSpeed = 0.25f;
    float jetPower = 4.0f;
    float jetPressure = 0.0f;
    std::vector<Hydrant> hydrants;
    int mountedHydrant = -1; // index into hydrants, or -1
    int hoseLength = 50;
    int nextHydrantX = 200;
    int score = 0;
    int playerHp = 100;
    bool gameOver = false;
    float playerSpeed = 1.0f;
    float mountSpeed = 1.0f;
    bool showTitle = true;
    std::vector<Zombie> zombies;
    std::vector<WaterJet> waterJets;
    std::vector<Bonus> bonuses; // taken ones stay in the list
    std::string message;
    int messageTimer = 0;
    // Every random choice of the rules is a draw of this generator, so the
    // Game is the whole state of a run; a host reseeds it with seedRandom.
    Random random;
    // Derived from the hydrants and zombies to answer isPlaceFree quickly; no
    // part of the state, so the state's hash and comparisons leave it out.
    mutable PlacementIndex placementIndex;
};

// Counts the frames of play for the periodic zombie. It belongs to the
// program, not to a Game: a restart does not reset it.
extern int zombieClock;
