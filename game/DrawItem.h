#pragma once

#include <vector>

// One picture of the scene, appended by the update steps and drawn by
// drawScene after the depth sort. Positions are on the logical screen.
struct DrawItem {
    float x = 0; // left edge: world x - cameraX - anchorX
    float y = 0; // top edge
    float w = 0;
    float h = 0;
    float u = 0; // the picture's top-left corner in the 128 x 128 sprite atlas
    float v = 0;
    float anchorX = 0;
    float anchorY = 0; // depth key is y + anchorY, the ground point's screen y
    bool mirrored = false;
    bool isPlayer = false; // the hose is drawn together with this item
};

using DrawList = std::vector<DrawItem>;
