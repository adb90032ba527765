/*
 * Turns the state of a Game into the keys held in the next frame, so that a run gets through
 * title, play, game over and restart unattended. keysFor, meant to be called once a frame, picks
 * the source: a scripted SPACE, the street bot or a random mood. The choices all draw on one
 * seeded generator, so a draw added, dropped or moved changes what the same seed plays from there
 * on. Counters and the last keys carry over between calls.
 */
#include "headless/RandomPlayer.h"

#include "game/Game.h"

#include <cmath>

namespace {

const int arrows[4] = {ie::KeyDown, ie::KeyRight, ie::KeyUp, ie::KeyLeft};

} // namespace

HeldKeys RandomPlayer::keysFor(const Game& game) {
    const Screen now =
        game.showTitle ? Screen::Title : (game.gameOver ? Screen::GameOver : Screen::Play);
    // The screen starts as Play, so the first title frame counts as a change too and draws the
    // first game's player.
    if (now != screen) {
        screenWait = -1;
        if (now == Screen::Title)
            chooseNextGamesPlayer();
        screen = now;
    }
    HeldKeys keys;
    if (now == Screen::Title) {
        keys = pressSpaceAfterWait(30);
    } else if (now == Screen::GameOver) {
        // The world goes on after a game over, and A may still unmount: play on
        // at random for up to three seconds before the restart.
        keys = pressSpaceAfterWait(180);
        if (!keys.isHeld(ie::KeySpace))
            keys = keysInPlay(game);
    } else {
        keys = bot ? botKeys(game) : keysInPlay(game);
    }
    previous = keys;
    return keys;
}

HeldKeys RandomPlayer::pressSpaceAfterWait(int waitFrames) {
    if (screenWait < 0) {
        screenWait = static_cast<int>(below(static_cast<unsigned>(waitFrames)));
        screenFrames = 0;
    }
    HeldKeys keys;
    // The count goes up on each call, pressed or not. With a wait of 2 the third call presses
    // SPACE, the fourth lets go because previous holds it, and the fifth presses again, until the
    // screen changes.
    if (screenFrames++ >= screenWait && !previous.isHeld(ie::KeySpace))
        keys.set(ie::KeySpace);
    return keys;
}

void RandomPlayer::chooseNextGamesPlayer() {
    bot.reset();
    if (below(3) != 0)
        return;
    BotPlan plan;
    // Ranges: 0..3 triggers, 10..49 kills per stand, 50..349 kills before giving up.
    plan.firstTriggersToPass = static_cast<int>(below(4));
    plan.killsPerStand = 10 + static_cast<int>(below(40));
    plan.killsBeforeGivingUp = 50 + static_cast<int>(below(300));
    bot.emplace(plan);
}

HeldKeys RandomPlayer::botKeys(const Game& game) {
    if (interruptionFrames == 0 && below(300) == 0)
        interruptionFrames = 1 + static_cast<int>(below(10));
    if (interruptionFrames > 0) {
        --interruptionFrames;
        return mash();
    }
    // Each bot game gets a new bot, so its game number stays 1; a higher one would start the bot's
    // framesAfterRestart limit, after which it holds nothing.
    return bot->chooseKeys(game, 1);
}

HeldKeys RandomPlayer::keysInPlay(const Game& game) {
    if (moodFrames <= 0)
        startMood();
    --moodFrames;
    switch (mood) {
    case Mood::Wander:
        return wander();
    case Mood::SeekHydrant:
        return seekHydrant(game);
    case Mood::Fire:
        return fire(game);
    case Mood::Mash:
        return mash();
    }
    return HeldKeys();
}

void RandomPlayer::startMood() {
    const unsigned roll = below(100);
    moodKeys.releaseAll();
    if (roll < 35) {
        // RIGHT leads, so that runs get down the street and spawn hydrants.
        mood = Mood::Wander;
        moodFrames = 10 + static_cast<int>(below(120));
        // RIGHT comes up in 70 of 100 draws: 60 directly and a quarter of the other 40.
        moodKeys.set(below(100) < 60 ? ie::KeyRight : arrows[below(4)]);
        if (below(2))
            moodKeys.set(arrows[below(4)]);
        if (below(4) == 0)
            moodKeys.set(ie::KeyS);
    } else if (roll < 60) {
        mood = Mood::SeekHydrant;
        moodFrames = 150 + static_cast<int>(below(250));
    } else if (roll < 92) {
        mood = Mood::Fire;
        moodFrames = 30 + static_cast<int>(below(400));
        moodKeys.set(ie::KeyS);
        aiming = below(4) != 0;
    } else {
        mood = Mood::Mash;
        moodFrames = 5 + static_cast<int>(below(60));
    }
}

HeldKeys RandomPlayer::wander() {
    return moodKeys;
}

HeldKeys RandomPlayer::seekHydrant(const Game& game) {
    // The nearest hydrant that still has water; stand on it and hold A.
    const Hydrant* nearest = nullptr;
    float nearestDistance = 0;
    for (const Hydrant& hydrant : game.hydrants) {
        const float distance =
            std::fabs(hydrant.x - game.playerX) + std::fabs(hydrant.y - game.playerY);
        if (hydrant.water > 0 && (nearest == nullptr || distance < nearestDistance)) {
            nearest = &hydrant;
            nearestDistance = distance;
        }
    }
    HeldKeys keys;
    // Once mounted, or with no water left anywhere, it holds S instead of A.
    if (game.mountedHydrant != -1 || nearest == nullptr) {
        keys.set(ie::KeyS);
        return keys;
    }
    const float dx = nearest->x - game.playerX;
    const float dy = nearest->y + 6 - game.playerY; // just below it: within reach, not blocked
    // This leaves the player 4 to 8 pixels below the hydrant. The walk below has narrower dead
    // zones (2 and 1), so until this test passes at least one arrow is held.
    if (std::fabs(dx) <= 6 && std::fabs(dy) <= 2) {
        keys.set(ie::KeyA);
        return keys;
    }
    if (dx > 2)
        keys.set(ie::KeyRight);
    else if (dx < -2)
        keys.set(ie::KeyLeft);
    if (dy > 1)
        keys.set(ie::KeyDown);
    else if (dy < -1)
        keys.set(ie::KeyUp);
    // A zombie or a hydrant in the way would stop a straight walk: sidestep at times.
    if (below(8) == 0)
        keys.set(arrows[below(4)]);
    return keys;
}

HeldKeys RandomPlayer::fire(const Game& game) {
    if (aiming)
        return aimAtNearestZombie(game);
    // Turn now and then to face the other side, and shift up or down a row.
    if (below(25) == 0) {
        moodKeys.releaseAll();
        moodKeys.set(ie::KeyS);
        if (below(3))
            moodKeys.set(arrows[below(4)]);
    } else if (below(6) == 0) {
        // Only the arrows go, so a turn stays a short step while S is still held.
        moodKeys.release(ie::KeyLeft);
        moodKeys.release(ie::KeyRight);
        moodKeys.release(ie::KeyUp);
        moodKeys.release(ie::KeyDown);
    }
    return moodKeys;
}

HeldKeys RandomPlayer::mash() {
    // Any keys, the game's own and others, changing every frame.
    HeldKeys keys;
    for (int key : gameKeys)
        if (below(2))
            keys.set(key);
    keys.set(static_cast<int>(below(256)));
    return keys;
}

HeldKeys RandomPlayer::aimAtNearestZombie(const Game& game) {
    HeldKeys keys;
    keys.set(ie::KeyS);
    const Zombie* nearest = nullptr;
    float nearestDistance = 0;
    for (const Zombie& zombie : game.zombies) {
        const float distance =
            std::fabs(zombie.x - game.playerX) + std::fabs(zombie.y - game.playerY);
        if (zombie.hp > 0 && (nearest == nullptr || distance < nearestDistance)) {
            nearest = &zombie;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr)
        return keys;
    const bool onTheLeft = nearest->x < game.playerX;
    // The arrow is held only until he faces the zombie, so he doesn't keep walking at it.
    if (onTheLeft != (game.facingLeft == 1))
        keys.set(onTheLeft ? ie::KeyLeft : ie::KeyRight);
    // The jets fly 4 pixels above the player's ground point.
    const float rowOffset = nearest->y - (game.playerY - 4);
    // With the player at y 100 the jets fly at 96: a zombie at 100 is 4 off and gives DOWN, one at
    // 98 is close enough.
    if (rowOffset > 3)
        keys.set(ie::KeyDown);
    else if (rowOffset < -3)
        keys.set(ie::KeyUp);
    return keys;
}
