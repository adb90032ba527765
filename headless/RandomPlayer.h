#pragma once

#include "headless/HeldKeys.h"
#include "headless/StreetBot.h"

#include <optional>
#include <random>

struct Game;

// Seeded random keys for the soak, with the restarts scripted: SPACE after a
// short wait on the title screen, and after a game over once the world has
// gone on for a while. In play it switches between moods (wandering, walking
// to a hydrant and holding A, firing at the zombies or at random, mashing any
// keys) so that long runs mount, fire and kill, not only walk. A third of the
// games are played by the street bot with a random plan and random
// interruptions, since random keys alone seldom kill the fifty zombies that
// drop a bonus. It has a generator of its own, so the game's draws stay the game's.
class RandomPlayer {
public:
    explicit RandomPlayer(unsigned seed) : random(seed) {}

    // The keys to hold in the next frame of this game.
    HeldKeys keysFor(const Game& game);

private:
    enum class Mood { Wander, SeekHydrant, Fire, Mash };
    enum class Screen { Title, Play, GameOver };

    // SPACE once the screen has been up for waitFrames, pressed afresh.
    HeldKeys pressSpaceAfterWait(int waitFrames);
    // On the title screen: whether the coming game is the bot's, and its plan.
    void chooseNextGamesPlayer();
    // The bot's keys, broken now and then by a few frames of mashing.
    HeldKeys botKeys(const Game& game);
    // The keys of the current mood, drawing a new mood when it runs out.
    HeldKeys keysInPlay(const Game& game);
    void startMood();
    HeldKeys wander();
    HeldKeys seekHydrant(const Game& game);
    HeldKeys fire(const Game& game);
    // S with the arrows that turn the player to the nearest zombie and line him up with it.
    HeldKeys aimAtNearestZombie(const Game& game);
    HeldKeys mash();
    // A number in 0..count-1 from the raw generator (std distributions differ between libraries).
    unsigned below(unsigned count) { return static_cast<unsigned>(random() % count); }

    std::mt19937 random;
    HeldKeys previous;            // what was held in the frame before
    Screen screen = Screen::Play; // the screen of the frame before; a new Game starts on the title
    int screenFrames = 0;         // frames on the title or game over screen so far
    int screenWait = -1;          // frames before SPACE on this screen; -1 until drawn
    Mood mood = Mood::Wander;
    int moodFrames = 0;           // frames left in the current mood
    HeldKeys moodKeys;            // the keys a wandering or firing mood holds
    bool aiming = false;          // the firing mood turns to the zombies rather than at random
    std::optional<StreetBot> bot; // set while the bot plays this game
    int interruptionFrames = 0;   // frames of mashing left in the bot's game
};
