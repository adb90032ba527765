/*
 * Fills the jets before saving the street, so each restore brings back jets already in flight, and
 * counts the frames played since.
 */
#include "bench/longRunPlay.h"

#include "bench/longRunStreet.h"

LongRunPlay::LongRunPlay(HeadlessHost& host, int zombieCount) : host(host) {
    host.game() = makeLongRunStreet(zombieCount, 1);
    for (int frame = 0; frame < framesToFillTheJets; ++frame)
        host.playFrame(heldS);
    saved = host.game();
}

void LongRunPlay::restore() {
    host.game() = saved;
    framesSinceRestore = 0;
}

bool LongRunPlay::playFrame() {
    ++framesSinceRestore;
    return host.playFrame(heldS);
}
