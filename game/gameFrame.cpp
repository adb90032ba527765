#include "game/engines.h"
#include "game/rules.h"

namespace {

bool titleFrame(Game& game) {
    drawTitleScreen();
    if (inputEngine->keyTransition(ie::KeySpace, false, true))
        game.showTitle = false;
    return true;
}

// The order of the steps is the game: the scene shows the state after the
// updates of this frame, while jets fired, hits and removals below it are
// first seen in the next frame. The zombies' contact comes before the hose and
// the jets, so the frame that ends the game already forbids mounting and firing.
bool playFrame(Game& game) {
    DrawList drawList;
    const bool walkingFrame = movePlayer(game);
    tetherPlayer(game);
    clampPlayerY(game);
    scrollCamera(game);
    spawnHydrant(game);
    stopWalking(game, walkingFrame);
    spawnPeriodicZombie(game);
    const int walkPose = animatePlayer(game);
    addPlayerAndHydrantItems(game, walkPose, drawList);
    updateZombies(game, drawList);
    moveWaterJets(game, drawList);
    collectBonuses(game, drawList);
    drawScene(game, drawList);
    handleHose(game);
    fireWaterJets(game);
    drawWaterGauge(game);
    hitZombies(game);
    removeFallenJets(game);
    removeDeadZombies(game);
    return drawHud(game);
}

} // namespace

bool gameFrame() {
    Game& game = *currentGame;
    if (game.showTitle)
        return titleFrame(game);
    return playFrame(game);
}
