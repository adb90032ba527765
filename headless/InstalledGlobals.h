#pragma once

#include "game/engines.h"

// Puts engines and a Game into the globals the rules reach them through
// (graphicEngine, inputEngine, currentGame) and the previous ones back when it
// goes, so that a host or a test leaves no dangling pointers behind for the
// next. What is installed is not owned.
class InstalledGlobals {
public:
    InstalledGlobals(ge::XGraphicEngine* graphics, ie::XInputEngine* input, Game* game)
        : previousGraphics(graphicEngine), previousInput(inputEngine), previousGame(currentGame) {
        graphicEngine = graphics;
        inputEngine = input;
        currentGame = game;
    }
    ~InstalledGlobals() {
        graphicEngine = previousGraphics;
        inputEngine = previousInput;
        currentGame = previousGame;
    }
    InstalledGlobals(const InstalledGlobals&) = delete;
    InstalledGlobals& operator=(const InstalledGlobals&) = delete;

private:
    ge::XGraphicEngine* previousGraphics;
    ie::XInputEngine* previousInput;
    Game* previousGame;
};
