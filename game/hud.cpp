/*
 * Draws the title page, the bars and prompts above hydrants and the status panels through the
 * global graphicEngine. Panels and bars sample whichever texture is selected, so drawHydrantBar
 * and drawHud select SystemSlot before any quad. Besides drawing, drawHud counts the message timer
 * down and passes a restart request back through its return value.
 */
#include "game/engines.h"
#include "game/rules.h"
#include "game/titleScreen.h"

#include <cstdio>

namespace {

const float green[4] = {0, 1, 0, 0.94f};
const float promptWhite[4] = {1, 1, 1, 0.94f};
const float mountBarBack[4] = {0.1f, 0.5f, 0.1f, 1};
const float mountBarFill[4] = {0.5f, 1, 0.5f, 1};
const float waterGaugeBack[4] = {0.1f, 0.1f, 0.5f, 1};
const float waterGaugeFill[4] = {0.5f, 0.5f, 1, 1};

// A full bar's fill covers its 20-pixel track.
const int barTrackWidth = 20;
const int fullHydrantWater = 1000;

} // namespace

const TitleLine titleLines[titleLineCount] = {
    {20, "DRENCHWICK!"},
    {35, "by the Drenchwick team, 2026"},
    {45, "specially for Quillfest32"},
    {62, "HOW TO PLAY"},
    {75, "Come to hydrant and hold A."},
    {85, "After mounting fire hose"},
    {95, "you will be able shot by water jets!"},
    {105, "Press S to do that."},
    {115, "Press A again to unmount the hose."},
    {130, "Kill as many zombies as you can!"},
    {140, "Collect bonuses to raise your abilities!"},
    {155, "Be careful!"},
    {165, "Your fire hose has limited lenght."},
    {175, "Also every hydrant has"},
    {185, "limited amount of water."},
    {200, "GOOD LUCK!"},
    {220, "press SPACE to start!"},
};

namespace {

void drawText(float x, float y, const char* text, const float colour[4]) {
    graphicEngine->drawText(x, y, text, colour[0], colour[1], colour[2], colour[3]);
}

// One status line: the format takes a single int.
void drawNumberLine(float x, float y, const char* format, int value) {
    char line[64];
    // snprintf cuts a line that would overrun the buffer, so the text stays terminated.
    std::snprintf(line, sizeof line, format, value);
    drawText(x, y, line, green);
}

// A quad showing a region of the panels-and-bars image, tinted.
void drawSystemQuad(float x, float y, float w, float h, float left, float right,
                    const float colour[4]) {
    ge::Quad quad = ge::makeTexturedQuad(x, y, w, h, left, 0.0f, right, 0.25f);
    ge::tintQuad(quad, colour[0], colour[1], colour[2], colour[3]);
    graphicEngine->drawQuad(quad);
}

void drawBarQuad(float x, float y, float w, float h, const float colour[4]) {
    drawSystemQuad(x, y, w, h, 0.75f, 1.0f, colour);
}

void drawPanel(float y, float h) {
    const float untinted[4] = {1, 1, 1, 1};
    drawSystemQuad(0, y, 320, h, 0.0f, 0.25f, untinted);
}

// Only x is shifted, because the camera scrolls along the street and not across it.
float screenX(const Game& game, float worldX) {
    return worldX - static_cast<float>(game.cameraX);
}

} // namespace

void drawTitleScreen() {
    for (const TitleLine& line : titleLines)
        drawText(160, line.y, line.text, green);
}

// The back quad is 22 x 10 and the fill starts one pixel inside it, which leaves a one-pixel
// border around a full 20 x 8 fill. The fill width is not clamped here.
void drawHydrantBar(const Game& game, const Hydrant& hydrant, float fill, const float backColour[4],
                    const float fillColour[4]) {
    graphicEngine->setTexture(ge::SystemSlot);
    drawBarQuad(screenX(game, hydrant.x) - 11, hydrant.y - 30, 22, 10, backColour);
    drawBarQuad(screenX(game, hydrant.x) - 10, hydrant.y - 29, fill, 8, fillColour);
}

void drawHoldPrompt(const Game& game, const Hydrant& hydrant) {
    drawText(screenX(game, hydrant.x), hydrant.y - 30, "hold A", promptWhite);
}

void drawMountBar(const Game& game, const Hydrant& hydrant) {
    // Progress 50 gives 10 pixels. On the frame a mount completes, workHydrant has already reset
    // the progress, so the bar is drawn empty.
    const float fill = hydrant.mountProgress * static_cast<float>(barTrackWidth) / 100.0f;
    drawHydrantBar(game, hydrant, fill, mountBarBack, mountBarFill);
}

void drawWaterGauge(const Game& game) {
    if (game.mountedHydrant == -1)
        return;
    const Hydrant& hydrant = game.hydrants[game.mountedHydrant];
    // Multiplying before the integer division keeps the fraction: water 525 gives 10500 / 1000 =
    // 10 pixels, and less than 50 gives none.
    const int fill = hydrant.water * barTrackWidth / fullHydrantWater;
    drawHydrantBar(game, hydrant, static_cast<float>(fill), waterGaugeBack, waterGaugeFill);
}

bool drawHud(Game& game) {
    graphicEngine->setTexture(ge::SystemSlot);
    drawPanel(0, 30);
    drawPanel(226, 14);
    drawNumberLine(50, 0, "score %d", game.score);
    // Derived from the spawn trigger and not from the player's place, so it changes only when the
    // trigger moves: 350 shows as 15.
    drawNumberLine(50, 10, "distance %d", (game.nextHydrantX - 200) / 10);
    drawNumberLine(160, 10, "HP %d%%", game.playerHp);
    if (game.gameOver) {
        drawText(160, 20, "GAME OVER!", green);
        drawText(160, 228, "press SPACE to restart!", green);
        // Needs a fresh press, so a SPACE already held when the game ends does not restart it.
        // Returning here skips the last two status lines.
        if (inputEngine->keyTransition(ie::KeySpace, false, true))
            return false;
    } else if (game.messageTimer > 0) {
        // Counts calls, so a timer of 3 shows the message on three frames; it stands still once
        // the game is over.
        game.messageTimer -= 1;
        drawText(160, 228, game.message.c_str(), green);
    }
    drawNumberLine(270, 0, "hose len %d", game.hoseLength);
    // The cast truncates, so the small addition lets a float sum just under a whole number, such
    // as 2.9999, show as 3.
    drawNumberLine(270, 10, "jet power %d", static_cast<int>(game.jetPower + 0.1f));
    return true;
}
