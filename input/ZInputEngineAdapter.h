#pragma once

#include "input/XInputEngine.h"

namespace ie {

// Wraps another input engine: keys and buttons pass through unchanged, the
// mouse becomes a virtual position that follows the inner engine's movements
// and is reported scaled from an area of the window onto 640 x 480.
class ZInputEngineAdapter final : public XInputEngine {
public:
    // Wraps inner (not owned) with a zero-size area, at inner's mouse position.
    explicit ZInputEngineAdapter(XInputEngine* inner);

    // Maps this window rectangle onto 640 x 480 and takes the position anew
    // from the inner engine; the shell calls it with the whole window at every
    // graphics set-up.
    void resetArea(int x, int y, int width, int height);

    // Snapshots the inner engine and moves the virtual mouse as its mouse moved.
    void update() override;
    // The inner engine's answer.
    bool keyTransition(int key, bool wasDown, bool isDown) override;
    // The inner engine's answer.
    bool keyWasDown(int key) override;
    // The inner engine's answer.
    bool keyDown(int key) override;
    // The virtual x scaled from the area onto 0..640, truncated toward zero.
    int mouseX() override;
    // The virtual y scaled from the area onto 0..480, truncated toward zero.
    int mouseY() override;
    // The inner engine's answer.
    bool buttonTransition(int button, bool wasDown, bool isDown) override;
    // The inner engine's answer.
    bool buttonWasDown(int button) override;
    // The inner engine's answer.
    bool buttonDown(int button) override;

    XInputEngine* inner;
    int areaX = 0;
    int areaY = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    int virtualX;
    int virtualY;
    int lastX; // inner mouse x at the last update
    int lastY;

private:
    void takePositionFromInner();
};

} // namespace ie
