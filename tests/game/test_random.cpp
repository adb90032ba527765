// The game's own generator: glibc's rand() number for number, so that every
// run recorded with the C library's generator replays, and the same numbers on
// every platform.

#include "game/Game.h"
#include "game/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

std::vector<int> firstDraws(unsigned seed, int count) {
    Random random;
    seedRandom(random, seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(drawRandom(random));
    return draws;
}

TEST(RandomTest, SeedTwelveThousandThreeHundredFortyFiveGivesItsNumbers) {
    const std::vector<int> expected = {383100999, 858300821, 357768173, 455528251, 133005921,
                                       116285904, 591987137, 102557902, 689413528, 585691128};
    EXPECT_EQ(firstDraws(12345, 10), expected);
}

TEST(RandomTest, SeedZeroIsSeedOneAndReseedingStartsOver) {
    EXPECT_EQ(firstDraws(0, 50), firstDraws(1, 50));
    Random random;
    seedRandom(random, 99);
    drawRandom(random);
    seedRandom(random, 99);
    EXPECT_EQ(drawRandom(random), firstDraws(99, 1)[0]);
}

TEST(RandomTest, AGameDrawsFromItsOwnGenerator) {
    Game first;
    Game second;
    seedRandom(first.random, 12345);
    seedRandom(second.random, 12345);
    EXPECT_EQ(drawRandom(first.random), 383100999);
    EXPECT_EQ(drawRandom(first.random), 858300821);
    EXPECT_EQ(drawRandom(second.random), 383100999) << "a second Game's draws are its own";
}

#ifdef __GLIBC__
// Where the C library is glibc, its rand() is the reference: the same seeds
// give the same first thousand numbers, the signed and unsigned edges included.
TEST(RandomTest, DrawsAsGlibcRandDoes) {
    const unsigned seeds[] = {0u,
                              1u,
                              12345u,
                              2147483647u,
                              2147483648u,
                              4294967295u,
                              static_cast<unsigned>(std::time(nullptr))};
    for (unsigned seed : seeds) {
        std::srand(seed);
        std::vector<int> fromLibrary;
        for (int i = 0; i < 1000; ++i)
            fromLibrary.push_back(std::rand());
        EXPECT_EQ(firstDraws(seed, 1000), fromLibrary) << "seed " << seed;
    }
}
#endif

} // namespace
