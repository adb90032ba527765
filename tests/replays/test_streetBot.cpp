// The street bot plays a whole run: it must reach every event that the long
// recorded run is there to cover, and what it records must replay to the
// very same state.

#include "game/Game.h"
#include "headless/HeadlessHost.h"
#include "headless/StreetBot.h"
#include "tools/replay/InputRecording.h"
#include "tools/replay/StateSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// framesOnTitle and games cover the whole run; the other figures stop at the first restart, where
// playBot skips the rest of its loop.
struct RunEvents {
    int framesOnTitle = 0;
    int framesMounted = 0;
    int framesFiring = 0; // frames with S held while mounted
    int mounts = 0;
    int unmounts = 0;
    int mostHydrants = 0;
    int bestScore = 0;
    int bonusesTaken = 0;
    bool gameOver = false;
    int games = 1;
};

struct BotRun {
    InputRecording recording;
    RunEvents events;
    std::string lastSummary;
};

// Lets the bot play until it has finished its plan or the limit is reached, and returns the keys
// it pressed, what happened and the summary of the final state.
BotRun playBot(unsigned seed, int frameLimit) {
    BotRun run;
    run.recording.seed = seed;
    StreetBot bot{BotPlan{}};
    HeadlessHost host(HeadlessHost::sameSeed(seed), true);
    RunEvents& events = run.events;
    while (static_cast<int>(run.recording.frames.size()) < frameLimit) {
        // The bot decides on the state before the frame. When it then reports that it has
        // finished, these keys are neither played nor recorded, so the recording has exactly one
        // entry per frame played.
        const HeldKeys keys = bot.chooseKeys(host.game(), host.gameNumber());
        if (bot.finished())
            break;
        // Noted before the frame, because a mount shows only as a change across it: -1 before and
        // 2 after is a mount, 2 before and -1 after an unmount.
        const int mountedBefore = host.game().mountedHydrant;
        host.playFrame(keys);
        run.recording.frames.push_back(keys);

        // Fetched again after the frame, which may have put a fresh Game in place of the old one.
        const Game& game = host.game();
        events.games = host.gameNumber();
        events.framesOnTitle += game.showTitle ? 1 : 0;
        // The fresh Game would spoil the figures: bonusesTaken is overwritten each frame and would
        // drop back with its new list.
        if (host.gameNumber() > 1)
            continue;
        events.mounts += mountedBefore == -1 && game.mountedHydrant != -1 ? 1 : 0;
        events.unmounts += mountedBefore != -1 && game.mountedHydrant == -1 ? 1 : 0;
        events.framesMounted += game.mountedHydrant != -1 ? 1 : 0;
        events.framesFiring += game.mountedHydrant != -1 && keys.isHeld(ie::KeyS) ? 1 : 0;
        events.mostHydrants = std::max(events.mostHydrants, static_cast<int>(game.hydrants.size()));
        events.bestScore = std::max(events.bestScore, game.score);
        // Assigned and not added up, since a bonus that stays in the list with its flag set would
        // be counted again in every frame.
        events.bonusesTaken =
            static_cast<int>(std::count_if(game.bonuses.begin(), game.bonuses.end(),
                                           [](const Bonus& bonus) { return bonus.taken; }));
        events.gameOver = events.gameOver || game.gameOver;
    }
    run.lastSummary =
        stateSummary(host.framesPlayed(), host.gameNumber(), host.game(), host.takeDrawHash());
    return run;
}

TEST(StreetBotTest, PlaysAWholeGameAndRestarts) {
    const BotRun run = playBot(2, 20000);
    const RunEvents& events = run.events;
    // A bot that never finishes is stopped by the limit with exactly 20000 frames, which fails
    // here.
    EXPECT_LT(run.recording.frames.size(), 20000u) << "the bot never finished its plan";
    EXPECT_GE(events.mounts, 3);
    EXPECT_GE(events.unmounts, 3);
    EXPECT_GT(events.framesFiring, 500);
    // A game starts with three hydrants, so six at once means that three more have appeared.
    EXPECT_GE(events.mostHydrants, 3 + 3) << "fewer than three hydrants spawned";
    EXPECT_GE(events.bestScore, 50);
    EXPECT_GE(events.bonusesTaken, 1);
    EXPECT_TRUE(events.gameOver);
    EXPECT_EQ(events.games, 2);
    // The title is shown in both games, hence twice the planned frames.
    EXPECT_GT(events.framesOnTitle, 2 * BotPlan{}.titleFrames);
}

TEST(StreetBotTest, WhatItRecordsReplaysToTheSameState) {
    const BotRun run = playBot(4, 20000);
    // The recording goes through its written form, so a seed or key lost in writing or reading
    // shows up as another final state.
    std::stringstream file;
    writeRecording(file, run.recording, "");
    InputRecording readBack;
    std::string error;
    ASSERT_TRUE(readRecording(file, readBack, error)) << error;

    // Seeded from what was read back, not from the run in memory.
    HeadlessHost replay(HeadlessHost::sameSeed(readBack.seed), true);
    for (const HeldKeys& keys : readBack.frames)
        replay.playFrame(keys);
    // The draw hash is taken once, after the last frame, just as playBot does, so both hashes
    // cover the same drawing.
    EXPECT_EQ(stateSummary(replay.framesPlayed(), replay.gameNumber(), replay.game(),
                           replay.takeDrawHash()),
              run.lastSummary);
}

} // namespace
