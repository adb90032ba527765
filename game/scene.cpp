#include "game/engines.h"
#include "game/rules.h"
#include "game/sceneCulling.h"

#include <algorithm>
#include <cmath>

namespace {

// Atlas positions are counted on a 128 x 128 grid of texture coordinates.
const float atlasSize = 128.0f;
const std::uint32_t white = 0xFFFFFFFFu;

// Ground point to the top-left corner of a 16 x 16 picture.
const float spriteAnchorX = 8.0f;
const float spriteAnchorY = 14.0f;
const float spriteSize = 16.0f;

const float firemanWithHoseU = 0.0f;
const float firemanWithoutHoseU = 0.125f;
const float poseStepV = 0.125f;
const float fallenFiremanU = 0.25f;
const float fallenFiremanV = 0.125f;
const float hydrantU = 0.875f;
const float hydrantV = 0.0f;

// The plain atlas cell that the strips and the hose's core stretch.
const float plainCellLeft = 0.3125f;
const float plainCellRight = 0.375f;
const float hoseOuterLeft = 0.25f;
const float cellTop = 0.0f;
const float cellBottom = 0.0625f;
const float streetTileLeft = 0.375f;
const float streetTileRight = 0.5f;

// The hose runs this far above the ground points it joins.
const float hoseLift = 4.0f;

DrawItem makePlayerItem(const Game& game, int walkPose) {
    if (game.gameOver)
        return makeStandingItem(game, game.playerX, game.playerY, fallenFiremanU, fallenFiremanV);
    const float u = game.mountedHydrant != -1 ? firemanWithHoseU : firemanWithoutHoseU;
    DrawItem item = makeStandingItem(game, game.playerX, game.playerY, u,
                                     poseStepV * static_cast<float>(walkPose));
    item.mirrored = game.facingLeft == 1;
    return item;
}

float depthKey(const DrawItem& item) {
    return item.y + item.anchorY;
}

void drawItemPicture(const DrawItem& item) {
    ge::Quad quad = ge::makeTexturedQuad(item.x, item.y, item.w, item.h, item.u, item.v,
                                         item.u + item.w / atlasSize, item.v + item.h / atlasSize);
    if (item.mirrored)
        ge::mirrorQuad(quad, ge::MirrorLeftRight);
    graphicEngine->drawQuad(quad);
}

// The tile pattern repeats every 600 pixels; a tile more than 100 pixels off
// the left edge comes back on the right.
int wrapTileX(int tileX) {
    const int period = 600;
    const int leftLimit = -100;
    if (tileX < leftLimit)
        tileX += period * ((leftLimit - tileX + period - 1) / period);
    return tileX;
}

// One band of the hose, halfWidth on either side of the line from the
// hydrant to the fireman.
void drawHoseBand(const Game& game, const Hydrant& hydrant, float normalX, float normalY,
                  float halfWidth, float left, float right) {
    const float cameraX = static_cast<float>(game.cameraX);
    const float offsetX = halfWidth * normalY;
    const float offsetY = halfWidth * normalX;
    ge::Quad quad;
    quad.vertices[0] = {hydrant.x + offsetX - cameraX, hydrant.y - offsetY - hoseLift, white, left,
                        cellTop};
    quad.vertices[1] = {hydrant.x - offsetX - cameraX, hydrant.y + offsetY - hoseLift, white, right,
                        cellTop};
    quad.vertices[2] = {game.playerX + offsetX - cameraX, game.playerY - offsetY - hoseLift, white,
                        left, cellBottom};
    quad.vertices[3] = {game.playerX - offsetX - cameraX, game.playerY + offsetY - hoseLift, white,
                        right, cellBottom};
    graphicEngine->drawQuad(quad);
}

// What the playfield shows; a picture wholly outside it (by more than a
// pixel, to stay clear of any rounding) covers none of its pixels.
const float playfieldWidth = 320.0f;
const float playfieldHeight = 240.0f;
const float cullingMargin = 1.0f;

} // namespace

bool cullHiddenItems = true;

DrawItem makeStandingItem(const Game& game, float x, float y, float u, float v) {
    DrawItem item;
    item.x = x - static_cast<float>(game.cameraX) - spriteAnchorX;
    item.y = y - spriteAnchorY;
    item.w = spriteSize;
    item.h = spriteSize;
    item.u = u;
    item.v = v;
    item.anchorX = spriteAnchorX;
    item.anchorY = spriteAnchorY;
    return item;
}

bool canReachPlayfield(const DrawItem& item) {
    const float left = std::min(item.x, item.x + item.w);
    const float right = std::max(item.x, item.x + item.w);
    const float top = std::min(item.y, item.y + item.h);
    const float bottom = std::max(item.y, item.y + item.h);
    // Written as "not outside", so that a NaN keeps the item.
    return !(right < -cullingMargin || left > playfieldWidth + cullingMargin ||
             bottom < -cullingMargin || top > playfieldHeight + cullingMargin);
}

void appendUnlessHidden(DrawList& drawList, const DrawItem& item) {
    if (!cullHiddenItems || canReachPlayfield(item))
        drawList.push_back(item);
}

void addPlayerAndHydrantItems(const Game& game, int walkPose, DrawList& drawList) {
    drawList.push_back(makePlayerItem(game, walkPose));
    // The fallen fireman is no longer tied to the hose.
    if (!game.gameOver)
        drawList.front().isPlayer = true;
    for (const Hydrant& hydrant : game.hydrants)
        appendUnlessHidden(drawList,
                           makeStandingItem(game, hydrant.x, hydrant.y, hydrantU, hydrantV));
}

void drawScene(const Game& game, DrawList& drawList) {
    // Lower items are drawn later, so they cover those standing behind them.
    // Equal depths keep the list's order, so leaving hidden items out of the
    // list changes nothing in the order of the others.
    std::stable_sort(drawList.begin(), drawList.end(), [](const DrawItem& a, const DrawItem& b) {
        return depthKey(a) < depthKey(b);
    });
    graphicEngine->setTexture(ge::SpriteSlot);
    drawBackground(game);
    for (const DrawItem& item : drawList) {
        const bool withHose = item.isPlayer && game.mountedHydrant != -1;
        // A hydrant above the fireman is behind him, and so is the hose leading to it.
        const bool hoseBehind = withHose && game.hydrants[game.mountedHydrant].y < game.playerY;
        if (hoseBehind)
            drawHose(game);
        drawItemPicture(item);
        if (withHose && !hoseBehind)
            drawHose(game);
    }
}

void drawBackground(const Game& game) {
    const float stripTops[3] = {39, 128, 219};
    const float stripHeights[3] = {2, 4, 2};
    for (int i = 0; i < 3; ++i)
        graphicEngine->drawQuad(ge::makeTexturedQuad(0, stripTops[i], 320, stripHeights[i],
                                                     plainCellLeft, cellTop, plainCellRight,
                                                     cellBottom));
    const int rows[4] = {0, 1, 3, 4};
    for (int r : rows) {
        const float top = static_cast<float>(30 * (r + 1) + 36);
        for (int j = 0; j < 20; ++j) {
            const float tileX = static_cast<float>(wrapTileX(30 * j - game.cameraX + 20 * r));
            graphicEngine->drawQuad(ge::makeTexturedQuad(tileX, top, 16, 8, streetTileLeft, cellTop,
                                                         streetTileRight, cellBottom));
        }
    }
}

void drawHose(const Game& game) {
    const Hydrant& hydrant = game.hydrants[game.mountedHydrant];
    const float dx = hydrant.x - game.playerX;
    const float dy = hydrant.y - game.playerY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Standing on the hydrant's own point gives the hose no direction (and no length).
    if (length == 0.0f)
        return;
    const float normalX = dx / length;
    const float normalY = dy / length;
    drawHoseBand(game, hydrant, normalX, normalY, 2.0f, hoseOuterLeft, plainCellLeft);
    drawHoseBand(game, hydrant, normalX, normalY, 1.0f, plainCellLeft, plainCellRight);
}
