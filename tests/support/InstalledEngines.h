#pragma once

#include "game/Game.h"
#include "game/engines.h"
#include "headless/RecordingGraphicEngine.h"
#include "headless/ScriptedInputEngine.h"

// Puts a recording graphics engine, a scripted input engine and a game into
// the globals the rules use, and puts the previous ones back when it goes, so
// that no test leaves dangling pointers behind for the next.
struct InstalledEngines {
    RecordingGraphicEngine graphics;
    ScriptedInputEngine input;

    explicit InstalledEngines(Game* game = nullptr)
        : previousGraphics(graphicEngine), previousInput(inputEngine), previousGame(currentGame) {
        graphicEngine = &graphics;
        inputEngine = &input;
        currentGame = game;
    }
    ~InstalledEngines() {
        graphicEngine = previousGraphics;
        inputEngine = previousInput;
        currentGame = previousGame;
    }
    InstalledEngines(const InstalledEngines&) = delete;
    InstalledEngines& operator=(const InstalledEngines&) = delete;

private:
    ge::XGraphicEngine* previousGraphics;
    ie::XInputEngine* previousInput;
    Game* previousGame;
};
