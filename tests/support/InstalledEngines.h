#pragma once

#include "game/Game.h"
#include "headless/InstalledGlobals.h"
#include "headless/RecordingGraphicEngine.h"
#include "headless/ScriptedInputEngine.h"

// A recording graphics engine, a scripted input engine and a game installed
// in the globals the rules use while it lives.
struct InstalledEngines {
    RecordingGraphicEngine graphics;
    ScriptedInputEngine input;

    explicit InstalledEngines(Game* game = nullptr) : globals(&graphics, &input, game) {}

private:
    InstalledGlobals globals;
};
