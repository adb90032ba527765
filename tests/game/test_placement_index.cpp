// The placement index, the hit test's jet box and the culling of hidden
// scene items must never change the game: every answer of the index is the
// answer of the plain linear test, and a pass run with the shortcuts on ends
// in the same Game, draw list and sequence of draws as with them off.

#include "game/placementIndex.h"
#include "game/rules.h"
#include "game/sceneCulling.h"
#include "tests/support/InstalledEngines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sets a switch for the life of a scope.
class SwitchSetting {
public:
    // saved takes the old value in the initialiser list, before the body overwrites the flag; the
    // other way round, the value to put back would be lost.
    SwitchSetting(bool& flag, bool value) : flag(flag), saved(flag) { flag = value; }
    // Runs also when a failed assertion returns early, so the next test finds the switch as it
    // was.
    ~SwitchSetting() { flag = saved; }

private:
    // A reference, so the flag has to outlive this object.
    bool& flag;
    bool saved;
};

// Whole and half pixels, like the spawned spots and the zombies' first steps.
float halfPixel(std::mt19937& random, int low, int high) {
    // Picks one of 2 * (high - low) + 1 values with both ends included: 40 and 280 give 0 to 480
    // halves, so 40 to 280 in steps of 0.5. high must not be below low.
    return static_cast<float>(low) + static_cast<float>(random() % (2 * (high - low) + 1)) / 2.0f;
}

// A crowded street: zombies packed closer than their placement boxes (as
// hydrants dropped onto a crowd leave them), some dying or finished, some on
// the very same point, some exactly a box's bound away from another.
Game crowdedStreet(unsigned seed, int zombieCount) {
    // The sequence of std::mt19937 is fixed by the standard, so a seed named in a failure brings
    // the same numbers back.
    std::mt19937 random(seed);
    Game game;
    game.showTitle = false;
    game.playerX = 160;
    game.playerY = 120;
    game.hydrants.clear();
    // A braced list is evaluated from left to right, so x is drawn before y whatever the compiler,
    // and a seed keeps its street.
    for (int k = 0; k < 12; ++k)
        game.hydrants.push_back({halfPixel(random, 40, 280), halfPixel(random, 60, 200), 0, 1000});
    for (int i = 0; i < zombieCount; ++i) {
        Zombie zombie;
        // One zombie in ten is set exactly a bound beside an earlier one and one in ten on its
        // very point. While there is none to copy, both kinds take a random spot like the rest.
        const int kind = static_cast<int>(random() % 10);
        if (kind == 0 && !game.zombies.empty()) {
            zombie = game.zombies[random() % game.zombies.size()];
            zombie.x += (random() % 2) ? placementHalfWidth : -placementHalfWidth;
            zombie.y += (random() % 2) ? placementHalfHeight : 0.0f;
        } else if (kind == 1 && !game.zombies.empty()) {
            zombie = game.zombies[random() % game.zombies.size()]; // the very same point
        } else {
            // The ranges reach beyond the 320 x 240 playfield on every side, so part of the crowd
            // is out of sight.
            zombie.x = halfPixel(random, -20, 340);
            zombie.y = halfPixel(random, -30, 270);
        }
        // Of eight equally likely values one gives no hp and one gives a single point. The hp is
        // drawn anew for copies too, so a dying and a living zombie can share a point.
        const int life = static_cast<int>(random() % 8);
        zombie.hp = life == 0 ? 0 : (life == 1 ? 1 : 10);
        // A timer of 0 without hp marks a zombie that has finished dying and is ready to be
        // removed.
        zombie.deathTimer = zombie.hp == 0 ? static_cast<int>(random() % 11) : 0;
        zombie.animCounter = static_cast<int>(random() % 16);
        game.zombies.push_back(zombie);
    }
    return game;
}

struct Query {
    float fromX, fromY, dx, dy;
};

// Queries that probe the boxes' edges: from every obstacle's own point, from
// points exactly a bound or half a pixel beside it, with steps onto, just
// inside and just outside the neighbours' bounds.
std::vector<Query> probingQueries(const Game& game, std::mt19937& random, int count) {
    // The steps are multiples of a quarter pixel, so adding them to points on whole or half pixels
    // does not round, and a target meant to lie on a bound really does.
    const float stepsX[] = {0, 0.25f, -0.25f, 0.5f, 1, -1, 8, -8, 8.5f, -16, 16.5f};
    const float stepsY[] = {0, 0.25f, -0.5f, 1, -1, 4, -4, 4.5f, -8};
    const float besideX[] = {0, 8, -8, 0.5f, 16, -16.5f};
    const float besideY[] = {0, 4, -4, -0.5f, 8};
    std::vector<Query> queries;
    for (int i = 0; i < count; ++i) {
        float x = 0;
        float y = 0;
        // The numbers run through the zombies, then the hydrants, and the last stands for the
        // player. The + 1 also keeps the divisor above zero on an empty street.
        const std::size_t pick = random() % (game.zombies.size() + game.hydrants.size() + 1);
        if (pick < game.zombies.size()) {
            x = game.zombies[pick].x;
            y = game.zombies[pick].y;
        } else if (pick < game.zombies.size() + game.hydrants.size()) {
            x = game.hydrants[pick - game.zombies.size()].x;
            y = game.hydrants[pick - game.zombies.size()].y;
        } else {
            x = game.playerX;
            y = game.playerY;
        }
        // About half the queries keep the obstacle's own point as their start, where the rule that
        // passes over the mover applies; the others are shifted, unless both offsets drawn are 0.
        if (random() % 2) {
            x += besideX[random() % 6];
            y += besideY[random() % 5];
        }
        // The divisors here and for the offsets above have to match the lengths of the arrays.
        queries.push_back({x, y, stepsX[random() % 11], stepsY[random() % 9]});
    }
    return queries;
}

// Targets on, just inside and just outside the bounds of the box around (x, y).
std::vector<Query> queriesAroundBox(float x, float y) {
    std::vector<Query> queries;
    // The start lies half a pixel to the right and the step takes that back, so the target is
    // exactly (x + dx, y + dy). None of the 49 starts falls on (x, y) itself, where the obstacle
    // would be passed over as the mover.
    for (float dx : {-8.25f, -8.0f, -7.75f, 0.0f, 7.75f, 8.0f, 8.25f})
        for (float dy : {-4.25f, -4.0f, -3.75f, 0.0f, 3.75f, 4.0f, 4.25f})
            queries.push_back({x + dx + 0.5f, y + dy, -0.5f, 0});
    return queries;
}

// Every query answered by the index, and as the linear test answers it.
void expectIndexAgrees(const Game& game, const std::vector<Query>& queries, const char* when) {
    // Counts the free answers for the check at the end: of 3000 queries more than 300 and fewer
    // than 2700 must be free.
    int frees = 0;
    int mismatches = 0;
    for (const Query& q : queries) {
        bool free = false;
        // The return value tells whether the index can answer at all; the answer itself comes back
        // in free. A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(answerPlaceFreeFromIndex(game, q.fromX, q.fromY, q.dx, q.dy, free)) << when;
        const bool expected = isPlaceFreeLinear(game, q.fromX, q.fromY, q.dx, q.dy);
        frees += free ? 1 : 0;
        // The first five mismatches are written out. Later ones are still counted, and by then the
        // test has failed anyway.
        if (free != expected && ++mismatches <= 5)
            ADD_FAILURE() << when << ": from (" << q.fromX << ", " << q.fromY << ") by (" << q.dx
                          << ", " << q.dy << "): index says " << free << ", linear " << expected;
    }
    // Both answers must be common, or the comparison proves little.
    EXPECT_GT(frees, static_cast<int>(queries.size()) / 10) << when;
    EXPECT_LT(frees, static_cast<int>(queries.size()) * 9 / 10) << when;
}

// Bit for bit: the shortcuts must not even change a rounding.
bool same(float a, float b) {
    // Unlike ==, this tells 0.0f from -0.0f and takes two NaNs with the same bits as equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Returns an empty string when nothing differs, so a test that compares the result with "" prints
// the list of differences when it fails. A new field of Game has to be added here to be compared.
std::string differenceBetween(const Game& a, const Game& b) {
    std::ostringstream out;
    if (!same(a.playerX, b.playerX) || !same(a.playerY, b.playerY))
        out << "player position; ";
    if (a.playerHp != b.playerHp || a.gameOver != b.gameOver)
        out << "player hp " << a.playerHp << " vs " << b.playerHp << "; ";
    if (a.score != b.score)
        out << "score " << a.score << " vs " << b.score << "; ";
    if (a.cameraX != b.cameraX || a.nextHydrantX != b.nextHydrantX)
        out << "camera or hydrant trigger; ";
    if (a.mountedHydrant != b.mountedHydrant || !same(a.jetPressure, b.jetPressure))
        out << "hose; ";
    if (a.hydrants.size() != b.hydrants.size())
        out << "hydrant count; ";
    // The count was compared above; the loop stops at the shorter list, so unequal sizes are
    // reported without reading past an end. The loops below do the same.
    for (std::size_t k = 0; k < std::min(a.hydrants.size(), b.hydrants.size()); ++k)
        if (!same(a.hydrants[k].x, b.hydrants[k].x) || !same(a.hydrants[k].y, b.hydrants[k].y) ||
            a.hydrants[k].water != b.hydrants[k].water)
            out << "hydrant " << k << "; ";
    if (a.zombies.size() != b.zombies.size())
        out << "zombie count " << a.zombies.size() << " vs " << b.zombies.size() << "; ";
    for (std::size_t i = 0; i < std::min(a.zombies.size(), b.zombies.size()); ++i) {
        const Zombie& za = a.zombies[i];
        const Zombie& zb = b.zombies[i];
        if (!same(za.x, zb.x) || !same(za.y, zb.y) || za.hp != zb.hp ||
            za.deathTimer != zb.deathTimer || za.animCounter != zb.animCounter) {
            out << "zombie " << i << " (" << za.x << ", " << za.y << ", hp " << za.hp << ") vs ("
                << zb.x << ", " << zb.y << ", hp " << zb.hp << "); ";
            // One differing zombie is enough to report, as a single one missing would shift those
            // behind it.
            break;
        }
    }
    if (a.waterJets.size() != b.waterJets.size())
        out << "jet count; ";
    for (std::size_t j = 0; j < std::min(a.waterJets.size(), b.waterJets.size()); ++j)
        if (!same(a.waterJets[j].x, b.waterJets[j].x) ||
            !same(a.waterJets[j].height, b.waterJets[j].height))
            out << "jet " << j << "; ";
    if (a.bonuses.size() != b.bonuses.size())
        out << "bonus count; ";
    for (std::size_t k = 0; k < std::min(a.bonuses.size(), b.bonuses.size()); ++k)
        if (!same(a.bonuses[k].x, b.bonuses[k].x) || a.bonuses[k].type != b.bonuses[k].type ||
            a.bonuses[k].taken != b.bonuses[k].taken)
            out << "bonus " << k << "; ";
    return out.str();
}

// The order counts too: the same items appended in another order make a different list.
bool sameItems(const DrawList& a, const DrawList& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i].x, b[i].x) || !same(a[i].y, b[i].y) || !same(a[i].u, b[i].u) ||
            !same(a[i].h, b[i].h) || a[i].mirrored != b[i].mirrored)
            return false;
    return true;
}

// Jets in flight over the crowd, at every height from the muzzle to the ground.
void addJetsOverTheCrowd(Game& game, std::mt19937& random) {
    for (int j = 0; j < 42; ++j) {
        WaterJet jet;
        jet.x = halfPixel(random, 60, 260);
        jet.y = halfPixel(random, 40, 200);
        // The heights run from -0.4 to 4.5 in tenths, so the lowest jets are already below zero.
        jet.height = static_cast<float>(random() % 50) / 10.0f - 0.4f;
        jet.vx = (random() % 2 ? 1.0f : -1.0f) * static_cast<float>(random() % 5);
        jet.vy = static_cast<float>(random() % 11) / 100.0f;
        jet.gravityDelay = static_cast<int>(random() % 11);
        game.waterJets.push_back(jet);
    }
}

// Runs a pass on a copy of start with the shortcuts on and off, the generator seeded
// alike, and reports any difference in the games, the draw lists or the next
// random number.
std::string differenceOfPass(const Game& start, unsigned seed,
                             const std::function<void(Game&, DrawList&)>& pass) {
    // Element 0 belongs to the run without the shortcuts and element 1 to the run with them, here
    // and in the arrays below.
    Game results[2] = {start, start};
    DrawList drawLists[2];
    int nextRandom[2] = {0, 0};
    for (int withIndex = 0; withIndex < 2; ++withIndex) {
        // Both settings live in the loop's body, so the switches are put back before the next run
        // sets its own and before the results are compared.
        SwitchSetting index(usePlacementIndex, withIndex == 1);
        SwitchSetting jetReach(useJetReachTest, withIndex == 1);
        // gameFrame takes no argument and works on the installed game, so the engines are given
        // the same copy that the pass receives.
        InstalledEngines engines(&results[withIndex]);
        engines.input.step({ie::KeyS});
        // The clock lies outside the Game and is not copied with it. Without this line the second
        // run would start from wherever the first had left it.
        zombieClock = 31;
        seedRandom(results[withIndex].random, seed);
        pass(results[withIndex], drawLists[withIndex]);
        // One more draw shows where the generator has got to: had one run drawn more or fewer
        // numbers, this one would most likely differ.
        nextRandom[withIndex] = drawRandom(results[withIndex].random);
    }
    std::string difference = differenceBetween(results[0], results[1]);
    if (!sameItems(drawLists[0], drawLists[1]))
        difference += "draw lists; ";
    if (nextRandom[0] != nextRandom[1])
        difference += "sequence of draws; ";
    return difference;
}

struct NamedPass {
    const char* name;
    std::function<void(Game&, DrawList&)> run;
};

// The hit test's own test below picks passes[1] by position, so hitZombies has to stay the second
// entry.
const NamedPass passes[] = {
    {"updateZombies", [](Game& game, DrawList& drawList) { updateZombies(game, drawList); }},
    {"hitZombies", [](Game& game, DrawList&) { hitZombies(game); }},
    {"spawnHydrant with its group",
     [](Game& game, DrawList&) {
         game.playerX = 330.5f; // past the trigger, with a crowd in the spawning strips
         game.nextHydrantX = 320;
         spawnHydrant(game);
     }},
    {"spawnPeriodicZombie", [](Game& game, DrawList&) { spawnPeriodicZombie(game); }},
    {"ten whole frames holding S",
     [](Game& game, DrawList&) {
         for (int frame = 0; frame < 10; ++frame)
             gameFrame();
         (void)game;
     }},
};

using DrawnQuad = RecordingGraphicEngine::DrawnQuad;

// The quads of which some part lies on the 320 x 240 playfield, in order.
std::vector<DrawnQuad> quadsOnPlayfield(const std::vector<DrawnQuad>& quads) {
    std::vector<DrawnQuad> shown;
    for (const DrawnQuad& drawnQuad : quads) {
        // The extremes start far beyond the playfield, so the vertices replace them whatever order
        // the corners come in.
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const ge::QuadVertex& vertex : drawnQuad.quad.vertices) {
            left = std::min(left, vertex.x);
            right = std::max(right, vertex.x);
            top = std::min(top, vertex.y);
            bottom = std::max(bottom, vertex.y);
        }
        // Strict comparisons leave out a quad that merely touches an edge, such as one that ends
        // at x 0, since it covers nothing of the playfield.
        if (right > 0 && left < 320 && bottom > 0 && top < 240)
            shown.push_back(drawnQuad);
    }
    return shown;
}

::testing::AssertionResult sameQuads(const std::vector<DrawnQuad>& a,
                                     const std::vector<DrawnQuad>& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " quads against " << b.size();
    // Compares the raw bytes, texture and vertices alike, so DrawnQuad has to stay plain data
    // without pointers or padding.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0)
            return ::testing::AssertionFailure() << "quad " << i << " differs";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(PlacementIndex, AnswersAsTheLinearTestOnRandomWorlds) {
    // The crowds grow with the seed, from 60 zombies to 640.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        const Game game = crowdedStreet(seed, 40 + static_cast<int>(seed) * 20);
        // Seeded differently from the street, so the queries do not repeat the numbers that placed
        // the zombies.
        std::mt19937 random(seed * 7919u);
        expectIndexAgrees(game, probingQueries(game, random, 3000),
                          ("seed " + std::to_string(seed)).c_str());
    }
}

TEST(PlacementIndex, StaysExactWhileZombiesMoveDieArriveAndGo) {
    Game game = crowdedStreet(77, 300);
    std::mt19937 random(77);
    expectIndexAgrees(game, probingQueries(game, random, 200), "before the changes");
    // Each round changes something and at once questions the box around that place, so a stale
    // entry shows in the round that caused it.
    for (int round = 0; round < 400; ++round) {
        const std::size_t index = random() % game.zombies.size();
        // Removing or appending zombies can invalidate this reference. The cases that do so use it
        // before the change at most and then take the place from arrival.
        Zombie& zombie = game.zombies[index];
        // The place whose box the round probes: where the change happened.
        float x = zombie.x;
        float y = zombie.y;
        switch (random() % 5) {
        case 0: // zombies' steps or knock-backs of up to two pixels, some of them adding up
            // random() % 17 less 8 runs from -8 to 8, so the quarter gives -2 to 2 pixels.
            // Positions change through moveZombie and are not written directly, so that the index
            // can follow.
            moveZombie(game, index, static_cast<float>(static_cast<int>(random() % 17) - 8) * 0.25f,
                       static_cast<float>(static_cast<int>(random() % 17) - 8) * 0.25f);
            x = zombie.x;
            y = zombie.y;
            break;
        case 1: // across several cells
            // Up to 40 pixels to either side, in whole pixels.
            moveZombie(game, index, static_cast<float>(static_cast<int>(random() % 81) - 40), 0);
            x = zombie.x;
            break;
        case 2:
            // Written directly, without a call that could tell the index; the next question must
            // notice the death all the same.
            zombie.hp = 0; // killed: no longer an obstacle
            break;
        case 3: // finished: removed, so the zombies behind it move up the list
            zombie.hp = 0;
            zombie.deathTimer = 0;
            removeDeadZombies(game);
            [[fallthrough]]; // and one spawned before the next question: the count is the same
        default: {
            Zombie arrival;
            arrival.x = halfPixel(random, -100, 420);
            arrival.y = halfPixel(random, -30, 270);
            game.zombies.push_back(arrival); // as a spawn appends it
            x = arrival.x;
            y = arrival.y;
            break;
        }
        }
        for (const Query& q : queriesAroundBox(x, y)) {
            bool free = false;
            ASSERT_TRUE(answerPlaceFreeFromIndex(game, q.fromX, q.fromY, q.dx, q.dy, free));
            ASSERT_EQ(free, isPlaceFreeLinear(game, q.fromX, q.fromY, q.dx, q.dy))
                << "round " << round << ": target (" << q.fromX + q.dx << ", " << q.fromY + q.dy
                << ") by the changed place (" << x << ", " << y << ")";
        }
        // Every 30th round also probes the whole street, to find damage away from the changed
        // place.
        if (round % 30 == 0)
            expectIndexAgrees(game, probingQueries(game, random, 300),
                              ("round " + std::to_string(round)).c_str());
    }
}

TEST(PlacementIndex, FarAndNonFinitePlacesGetTheLinearAnswer) {
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Game game = crowdedStreet(5, 50);
    // The first two points lie on either side of 2^21 = 2097152, where the spacing between
    // neighbouring floats grows to a quarter of a pixel.
    const float farPoints[][2] = {{2097150, 100}, {2097160, 100}, {5e6f, 100}, {1e30f, 10},
                                  {-3e6f, -2e6f}, {infinity, 0},  {nan, 100},  {100, -infinity}};
    for (const auto& point : farPoints) {
        Zombie zombie;
        zombie.x = point[0];
        zombie.y = point[1];
        game.zombies.push_back(zombie);
        // Lies inside the box of its point, 4 across and 2 down. At 1e30 the 4 is lost to
        // rounding, so hydrant and zombie share their x.
        game.hydrants.push_back({point[0] + 4, point[1] + 2, 0, 1000});
    }
    // The step of 2097152 takes the near points out of the index's range, and brings the x of
    // -3000000 back inside it, to -902848.
    const float steps[] = {0, 1, -4, 8, 2097152, nan, -infinity};
    int answeredByIndex = 0;
    for (const auto& point : farPoints) {
        for (float step : steps) {
            // Each step is tried from the point itself and from the first point, which is in
            // range.
            const float* const froms[] = {point, farPoints[0]};
            for (const float* from : froms) {
                bool free = false;
                // The index may decline, so just the answers it gives are compared. isPlaceFree is
                // checked in both cases, because it has to find the linear answer also when the
                // index declines.
                if (answerPlaceFreeFromIndex(game, from[0], from[1], step, 0, free)) {
                    ++answeredByIndex;
                    EXPECT_EQ(free, isPlaceFreeLinear(game, from[0], from[1], step, 0))
                        << "from (" << from[0] << ", " << from[1] << ") by " << step;
                }
                EXPECT_EQ(isPlaceFree(game, from[0], from[1], step, 0),
                          isPlaceFreeLinear(game, from[0], from[1], step, 0))
                    << "from (" << from[0] << ", " << from[1] << ") by " << step;
            }
        }
    }
    EXPECT_GT(answeredByIndex, 0) << "targets near 2^21 are still the index's";
    bool free = false;
    EXPECT_FALSE(answerPlaceFreeFromIndex(game, 5e6f, 100, 0, 0, free)) << "beyond 2^21";
    EXPECT_FALSE(answerPlaceFreeFromIndex(game, nan, 100, 0, 0, free));
}

TEST(PlacementIndex, AGameAndItsCopyAnswerEachForItsOwnZombies) {
    Game game = crowdedStreet(3, 200);
    std::mt19937 random(3);
    expectIndexAgrees(game, probingQueries(game, random, 300), "the original");
    Game copy = game; // with the index built
    // Moves every second zombie of the copy. If the two games shared one index, the original's
    // answers below would follow these moves.
    for (std::size_t i = 0; i < copy.zombies.size(); i += 2)
        moveZombie(copy, i, 20, 6);
    expectIndexAgrees(copy, probingQueries(copy, random, 300), "the copy after its moves");
    expectIndexAgrees(game, probingQueries(game, random, 300), "the original after the moves");
    // The new value must not keep anything of the index built for the old crowd.
    game = Game(); // a restart
    game.zombies.push_back(copy.zombies[1]);
    // Zombie 1 was not among those moved. A living zombie blocks 25 of these 49 targets, bounds
    // included, and leaves the 24 around them free, so both answers are common enough for the
    // helper's check.
    expectIndexAgrees(game, queriesAroundBox(copy.zombies[1].x, copy.zombies[1].y), "restarted");
}

TEST(PlacementIndex, ListsFilledByHandCountAtTheNextQuestion) {
    Game game = crowdedStreet(9, 30);
    // From here on the lists are changed directly, with no call that could announce it, so each
    // question has to notice the change by itself.
    game.zombies.clear();
    // Holds because this seed leaves (101, 100) clear of its hydrants, and the player is at (160,
    // 120). Another seed may not.
    EXPECT_TRUE(isPlaceFree(game, 100, 100, 1, 0));
    Zombie zombie;
    zombie.x = 105;
    zombie.y = 100;
    game.zombies.push_back(zombie);
    EXPECT_FALSE(isPlaceFree(game, 100, 100, 1, 0)) << "an appended zombie";
    game.zombies.pop_back();
    EXPECT_TRUE(isPlaceFree(game, 100, 100, 1, 0)) << "the list shrank";
    // 5 left of the target and 3 below it, so within the box.
    game.hydrants.push_back({96, 103, 0, 1000});
    EXPECT_FALSE(isPlaceFree(game, 100, 100, 1, 0)) << "an appended hydrant";
}

TEST(PlacementIndex, PassesEndInTheSameGameWithTheShortcutsOnAndOff) {
    for (const NamedPass& pass : passes) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            // From 150 zombies to 900 as the seed grows.
            Game start = crowdedStreet(seed, 150 * static_cast<int>(seed));
            std::mt19937 random(seed);
            addJetsOverTheCrowd(start, random);
            // A fixed hydrant about 14 pixels from the player, within the starting hose length of
            // 50, so that the passes run with a mounted hose.
            start.hydrants[0] = {170, 130, 0, 1000};
            start.mountedHydrant = 0;
            start.jetPressure = 4;
            // Far more hp than a game starts with, so that the crowd should not end the game
            // during the ten frames.
            start.playerHp = 1000;
            EXPECT_EQ(differenceOfPass(start, seed, pass.run), "")
                << pass.name << ", seed " << seed;
        }
    }
}

TEST(PlacementIndex, HitTestSkipsOnlyZombiesOutOfEveryJetsReach) {
    // Zombies just inside and just outside the hit box of the outermost jets,
    // and a crowd far from all of them.
    Game start = crowdedStreet(11, 0);
    start.waterJets = {{100, 100, 4, 2, 0, 0, 5}, {130, 90, 4, -2, 0, 0, 5}};
    start.waterJets.push_back({115, 120, 0.5f, 2, 0, 0, 5}); // too low to hit
    // 92 and 138 are 8 pixels beyond the outer jets at x 100 and 130, and likewise 82 and 108
    // beyond y 90 and 100. The values a hundredth further in lie just inside.
    const float nearX[] = {92, 92.01f, 137.99f, 138, 100, 130, 115};
    // With x 115 the last value puts a zombie within 8 pixels of the low jet alone, which must not
    // hit it.
    const float nearY[] = {82, 82.01f, 107.99f, 108, 90, 100, 127.9f};
    for (float x : nearX)
        for (float y : nearY) {
            Zombie zombie;
            zombie.x = x;
            zombie.y = y;
            start.zombies.push_back(zombie);
        }
    const std::string difference = differenceOfPass(start, 1, passes[1].run);
    EXPECT_EQ(difference, "");
    // Without this second run the comparison above would also pass if the jets hit nothing at all.
    Game hit = start;
    hitZombies(hit);
    EXPECT_NE(differenceBetween(start, hit), "") << "some zombies are in reach";
}

TEST(SceneCulling, ItemsWhollyOutsideThePlayfieldAreHidden) {
    struct Case {
        float x, y, w, h;
        bool reaches;
    };
    // Comparisons with NaN are false, so the culling test has to be put such that a failed
    // comparison keeps the item.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A margin of one pixel is kept on each side: 16 wide at x -17 ends at -1 and still counts,
    // while at -17.5 it ends at -1.5 and is hidden. On the right the limit is 320 + 1 = 321.
    const Case cases[] = {
        {-17, 100, 16, 16, true},     {-17.5f, 100, 16, 16, false}, {321, 100, 16, 16, true},
        {321.5f, 100, 16, 16, false}, {100, -17, 16, 16, true},     {100, -17.5f, 16, 16, false},
        {100, 241, 8, 8, true},       {100, 241.5f, 8, 8, false},   {-500, -500, 2000, 2000, true},
        {nan, 100, 16, 16, true},
    };
    for (const Case& c : cases) {
        DrawItem item;
        item.x = c.x;
        item.y = c.y;
        item.w = c.w;
        item.h = c.h;
        EXPECT_EQ(canReachPlayfield(item), c.reaches) << c.x << ", " << c.y;
    }
}

TEST(SceneCulling, DrawingOnlyWhatCanShowGivesTheSamePicture) {
    std::mt19937 random(21);
    Game game = crowdedStreet(21, 0);
    game.hydrants[0] = {150, 100, 0, 1000};
    game.mountedHydrant = 0;
    game.playerX = 180;
    game.playerY = 110;
    std::vector<DrawItem> items;
    for (int i = 0; i < 600; ++i) {
        DrawItem item;
        item.x = halfPixel(random, -300, 600);
        item.y = halfPixel(random, -120, 340);
        item.w = (random() % 2) ? 16.0f : 8.0f;
        item.h = item.w;
        // Among items of equal depth the order of drawing must stay the same when others between
        // them are left out.
        item.anchorY = static_cast<float>(random() % 3) * 4.0f; // plenty of equal depths
        item.u = static_cast<float>(i) / 1024.0f;               // tells the items apart
        item.mirrored = random() % 2 == 0;
        items.push_back(item);
    }
    std::vector<DrawnQuad> drawn[2];
    for (int culling = 0; culling < 2; ++culling) {
        // Has to be set before the items are appended, because appendUnlessHidden decides there
        // whether an item enters the list.
        SwitchSetting setting(cullHiddenItems, culling == 1);
        InstalledEngines engines(&game);
        // As the update steps append them.
        DrawList drawList;
        addPlayerAndHydrantItems(game, 1, drawList);
        for (const DrawItem& item : items)
            appendUnlessHidden(drawList, item);
        drawScene(game, drawList);
        // Copied out, since the engines and their record end with the loop's body.
        drawn[culling] = engines.graphics.quads;
    }
    // The run without culling also draws what cannot be seen, so the two are compared in what lies
    // on the playfield.
    const std::vector<DrawnQuad> shown[2] = {quadsOnPlayfield(drawn[0]),
                                             quadsOnPlayfield(drawn[1])};
    EXPECT_LT(drawn[1].size(), drawn[0].size() / 2) << "most items lie off the playfield";
    ASSERT_EQ(shown[0].size(), shown[1].size());
    // Asks for a well-filled picture, as two empty ones would agree as well.
    ASSERT_GT(shown[0].size(), 100u);
    EXPECT_TRUE(sameQuads(shown[0], shown[1]));
}

TEST(SceneCulling, WholeFramesShowTheSamePictureWithAndWithoutCulling) {
    // A crowd from behind the left edge to beyond the right one, jets and
    // splashes, hydrants and bonuses on and off the playfield.
    Game start = crowdedStreet(31, 600);
    std::mt19937 random(31);
    addJetsOverTheCrowd(start, random);
    start.cameraX = 40;
    start.hydrants[0] = {170, 130, 0, 1000};
    start.mountedHydrant = 0;
    start.jetPressure = 4;
    start.playerHp = 1000;
    // Places bonuses from x -100 to 420 in steps of 40, each of the types 0 to 6 twice.
    for (int i = 0; i < 14; ++i)
        start.bonuses.push_back({static_cast<float>(-100 + 40 * i), 100, i % 7, false});
    Game results[2] = {start, start};
    std::vector<DrawnQuad> shown[2];
    std::vector<std::string> texts[2];
    std::size_t drawnCount[2] = {0, 0};
    for (int culling = 0; culling < 2; ++culling) {
        SwitchSetting setting(cullHiddenItems, culling == 1);
        InstalledEngines engines(&results[culling]);
        engines.input.step({ie::KeyS, ie::KeyRight});
        seedRandom(results[culling].random, 31);
        zombieClock = 0;
        for (int frame = 0; frame < 12; ++frame) {
            // Clears the record, so that what is gathered after gameFrame belongs to this frame
            // and is added once.
            engines.graphics.reset();
            gameFrame();
            const std::vector<DrawnQuad> onPlayfield = quadsOnPlayfield(engines.graphics.quads);
            shown[culling].insert(shown[culling].end(), onPlayfield.begin(), onPlayfield.end());
            // Counts hidden quads too; the check that culling saved something needs them.
            drawnCount[culling] += engines.graphics.quads.size();
            const std::vector<std::string> lines = engines.graphics.textLines();
            texts[culling].insert(texts[culling].end(), lines.begin(), lines.end());
        }
    }
    // Culling may change what is handed to the graphics engine, but not how the game goes on.
    EXPECT_EQ(differenceBetween(results[0], results[1]), "");
    EXPECT_LT(drawnCount[1], drawnCount[0]) << "hidden items were skipped";
    // Asks for more than 200 visible quads a frame on average over the twelve frames.
    EXPECT_GT(shown[0].size(), 12u * 200u);
    EXPECT_TRUE(sameQuads(shown[0], shown[1]));
    EXPECT_EQ(texts[0], texts[1]);
}
