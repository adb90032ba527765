#pragma once

#include "headless/HeldKeys.h"

struct Game;

// What the bot sets out to do in a run.
struct BotPlan {
    int titleFrames = 30;             // frames the title stays up before SPACE
    int firstTriggersToPass = 1;      // hydrant triggers walked past before the first mount
    int triggersPerMove = 1;          // triggers walked past each time it moves on
    int killsPerStand = 20;           // kills at one hydrant before it moves on
    int killsBeforeGivingUp = 60;     // score at which it stops fighting and lets the zombies win
    int quietFramesBeforeMoving = 90; // frames without a zombie in range before it moves on
    int framesAfterRestart = 240;     // frames of the next game it plays before it is done
};

// A scripted player that chooses each frame's keys from the current Game: it
// starts with SPACE, walks right past hydrant triggers, walks to a hydrant and
// holds A to mount, turns to the nearest zombie and holds S, fetches dropped
// bonuses, unmounts and moves on, and at last lets the zombies win and
// restarts with SPACE. It draws no random numbers, so the game's draws stay the game's.
class StreetBot {
public:
    explicit StreetBot(const BotPlan& plan) : plan(plan) {}

    // The keys to hold in the next frame of this game; gameNumber counts the
    // Games of the run (1 for the first).
    HeldKeys chooseKeys(const Game& game, int gameNumber);
    // True once the bot has played its whole plan.
    bool finished() const { return phase == Phase::Done; }

private:
    enum class Phase {
        Title,
        Advance,
        GoToHydrant,
        Mount,
        Fight,
        Unmount,
        FetchBonus,
        GiveUp,
        Done
    };

    // The keys of the current phase, moving on to the next phase when it is done.
    HeldKeys decide(const Game& game, int gameNumber);
    // Right along the street until enough hydrants have spawned, then to a hydrant.
    HeldKeys advance(const Game& game);
    // To a spot within mounting reach of targetHydrant.
    HeldKeys goToHydrant(const Game& game);
    // A held A until the hose is mounted.
    HeldKeys mount(const Game& game);
    // Turns to the nearest zombie, steps into its row and fires; leaves the
    // hydrant for a bonus, when it runs dry, or when enough is done here.
    HeldKeys fight(const Game& game);
    // Onto targetBonus.
    HeldKeys fetchBonus(const Game& game);
    // Arrow keys towards (x, y), stepping around whatever blocks the way.
    HeldKeys walkTowards(const Game& game, float x, float y);
    // The key alone, or no key when it was held in the frame before.
    HeldKeys press(int key) const;
    // Enters a phase with fresh counters.
    void startPhase(Phase next);

    BotPlan plan;
    Phase phase = Phase::Title;
    int phaseFrames = 0;       // frames spent in the current phase
    HeldKeys previousKeys;     // what the bot held in the frame before
    int targetHydrant = -1;    // index of the hydrant it walks to or fights at
    int targetBonus = -1;      // index of the bonus it fetches
    int firstBonusToFetch = 0; // bonuses before this index were given up
    Phase afterUnmount = Phase::Advance;
    int advanceUntilHydrants = 0;
    int quietFrames = 0; // frames of Fight without a zombie in range
    int scoreAtMount = 0;
    int playedGame = 1;        // the Game it last chose keys for
    int framesInLaterGame = 0; // frames played after the first restart
    int gameOverFrames = 0;
    float lastX = 0;
    float lastY = 0;
    int stillFrames = 0; // frames of trying to walk without moving
    int sidestepFrames = 0;
    bool sidestepDown = true;
};
