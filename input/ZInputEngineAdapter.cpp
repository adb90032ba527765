/*
 * Wraps another input engine and reports its mouse position scaled from a window area onto 640 by
 * 480, while key and button queries pass straight through. update() carries the inner engine's
 * mouse movement into the virtual position, which mouseX and mouseY scale on each call.
 */
#include "input/ZInputEngineAdapter.h"

namespace ie {

namespace {

const int virtualWidth = 640;
const int virtualHeight = 480;

// Computed in double and truncated, which puts a few positions one pixel low
// (y = 123 reads 122); the game relies on nothing finer.
int scaleOntoRange(int position, int areaStart, int areaSize, int range) {
    // The cast comes before the division, which would otherwise drop the fraction. With an area
    // starting at 100 and 800 wide, position 500 gives 400 / 800 * 640 = 320; position 50 gives
    // -40, as nothing is clamped.
    return static_cast<int>(static_cast<double>(position - areaStart) / areaSize * range);
}

} // namespace

// Reads the mouse at once, so inner must already be usable.
ZInputEngineAdapter::ZInputEngineAdapter(XInputEngine* inner) : inner(inner) {
    takePositionFromInner();
}

void ZInputEngineAdapter::resetArea(int x, int y, int width, int height) {
    areaX = x;
    areaY = y;
    areaWidth = width;
    areaHeight = height;
    takePositionFromInner();
}

void ZInputEngineAdapter::takePositionFromInner() {
    virtualX = lastX = inner->mouseX();
    virtualY = lastY = inner->mouseY();
}

void ZInputEngineAdapter::update() {
    // Comes first so that the movement below is measured against the new snapshot.
    inner->update();
    int x = inner->mouseX();
    int y = inner->mouseY();
    virtualX += x - lastX;
    virtualY += y - lastY;
    lastX = x;
    lastY = y;
}

bool ZInputEngineAdapter::keyTransition(int key, bool wasDown, bool isDown) {
    return inner->keyTransition(key, wasDown, isDown);
}

bool ZInputEngineAdapter::keyWasDown(int key) {
    return inner->keyWasDown(key);
}

bool ZInputEngineAdapter::keyDown(int key) {
    return inner->keyDown(key);
}

int ZInputEngineAdapter::mouseX() {
    return scaleOntoRange(virtualX, areaX, areaWidth, virtualWidth);
}

int ZInputEngineAdapter::mouseY() {
    return scaleOntoRange(virtualY, areaY, areaHeight, virtualHeight);
}

bool ZInputEngineAdapter::buttonTransition(int button, bool wasDown, bool isDown) {
    return inner->buttonTransition(button, wasDown, isDown);
}

bool ZInputEngineAdapter::buttonWasDown(int button) {
    return inner->buttonWasDown(button);
}

bool ZInputEngineAdapter::buttonDown(int button) {
    return inner->buttonDown(button);
}

} // namespace ie
