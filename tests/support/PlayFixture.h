#pragma once

#include "game/engines.h"
#include "game/rules.h"
#include "tests/support/InstalledEngines.h"

#include <gtest/gtest.h>

// A Game wired to the recording graphics engine and the scripted input engine
// through the globals the rules use. The street starts as a fresh Game's.
class PlayFixture : public ::testing::Test {
protected:
    using Keys = HeldKeys;

    // Takes the next input snapshot with exactly these keys held and forgets
    // what was drawn before, so the recording holds one frame's drawing.
    void nextSnapshot(Keys keys) {
        graphics.reset();
        input.step(std::move(keys));
    }

    // One whole frame of the game with these keys held; returns gameFrame's answer.
    bool runFrame(Keys keys) {
        nextSnapshot(std::move(keys));
        return gameFrame();
    }

    Game game;
    InstalledEngines engines{&game};
    RecordingGraphicEngine& graphics = engines.graphics;
    ScriptedInputEngine& input = engines.input;
};
