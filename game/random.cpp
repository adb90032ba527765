#include "game/random.h"

namespace {

const int wordCount = 31;
const int tapDistance = 3;
// Draws thrown away after seeding, so that the first numbers no longer show
// the simple multiplicative start.
const int warmUpDraws = 10 * wordCount;

} // namespace

void seedRandom(Random& random, unsigned seed) {
    if (seed == 0)
        seed = 1;
    // Each word is 16807 times the previous one modulo 2^31 - 1, computed with
    // Schrage's method on the seed taken as a signed 32-bit word, as glibc does.
    std::int32_t word = static_cast<std::int32_t>(seed);
    random.words[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < wordCount; ++i) {
        const std::int32_t high = word / 127773;
        const std::int32_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0)
            word += 2147483647;
        random.words[i] = static_cast<std::uint32_t>(word);
    }
    random.front = tapDistance;
    random.rear = 0;
    for (int i = 0; i < warmUpDraws; ++i)
        drawRandom(random);
}

int drawRandom(Random& random) {
    const std::uint32_t sum = random.words[random.front] + random.words[random.rear];
    random.words[random.front] = sum;
    random.front = (random.front + 1) % wordCount;
    random.rear = (random.rear + 1) % wordCount;
    // The lowest bit is the least random one.
    return static_cast<int>(sum >> 1);
}
