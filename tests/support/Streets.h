#pragma once

#include "game/Game.h"

// Small worlds that the rules' tests build by filling fields.

// A street without hydrants, the player standing at (x, y).
inline Game streetWithPlayerAt(float x, float y) {
    Game game;
    game.hydrants.clear();
    game.playerX = x;
    game.playerY = y;
    return game;
}

// A zombie at (x, y); living with 10 hit points unless told otherwise.
inline Zombie zombieAt(float x, float y, int hp = 10, int deathTimer = 0) {
    Zombie zombie;
    zombie.x = x;
    zombie.y = y;
    zombie.hp = hp;
    zombie.deathTimer = deathTimer;
    return zombie;
}
