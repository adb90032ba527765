// The state hash is how the recorded runs see positions, speeds and timers
// that no count shows: any change of any field must change it, and equal
// states must hash equal.

#include "game/Game.h"
#include "headless/Fnv1aHash.h"
#include "headless/StateHash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

namespace {

// A game in play with two of everything and no field at its default value,
// so that a change of any one field is a change from something.
Game makeBusyGame() {
    Game game;
    // The generator is part of the hashed state, so it gets a fixed seed; otherwise two busy games
    // need not hash equal. It must differ from the 6 used in the table of changes.
    seedRandom(game.random, 5);
    game.playerX = 412.25f;
    game.playerY = 131.5f;
    game.direction = 3;
    game.facingLeft = 1;
    game.walkCounter = 7;
    game.walkPhase = -1;
    game.cameraX = 250;
    game.zombieSpeed = 0.3f;
    game.jetPower = 5.0f;
    game.jetPressure = 2.75f;
    // Nothing is added to the hydrants here: the index relies on a new Game already having some,
    // and the table of changes reaches up to hydrants[2].
    game.hydrants[1].mountProgress = 100;
    game.hydrants[1].water = 640;
    game.mountedHydrant = 1;
    game.hoseLength = 70;
    game.nextHydrantX = 900;
    game.score = 51;
    game.playerHp = 64;
    game.playerSpeed = 1.5f;
    game.mountSpeed = 2.0f;
    game.showTitle = false;
    // The two zombies differ in every value, as the two bonuses do below, so swapping a pair
    // really makes another state. With equal elements the entries about order would fail without
    // any fault in the hash.
    game.zombies = {{430.5f, 120.25f, 5, 10, 0}, {380.0f, 150.75f, 12, 0, 9}};
    game.waterJets = {{420.0f, 128.0f, 6.5f, 4.0f, -0.5f, 0.25f, 2},
                      {440.0f, 129.0f, 3.5f, 4.0f, 0.5f, -0.75f, 0}};
    game.bonuses = {{300.0f, 100.0f, BonusSpeed, true}, {450.0f, 160.0f, BonusKillAll, false}};
    // Must not be empty, because one of the changes takes off its last character. Another replaces
    // the last letter only, so that the length stays the same.
    game.message = "SPEED UP";
    game.messageTimer = 40;
    return game;
}

float oneUlpUp(float value) {
    // The next float above the value is the smallest step a field can take: 412.25 grows by about
    // 0.00003. A hash that rounded or printed its floats would miss it. The step has to be made in
    // float, since one made in double would be rounded away on return.
    return std::nextafter(value, INFINITY);
}

// The clock is a global and no field of Game, so it is handed to the hash separately. Keeping it
// fixed leaves the Game as the only source of a difference.
const int someZombieClock = 17;

// The text is printed when the check fails, as the lambda itself could not tell which field was
// missed.
struct Change {
    const char* what;
    std::function<void(Game&)> apply;
};

// Each entry must really alter the busy game and stay within its two zombies, jets and bonuses.
// Setting direction to 1 works because it is 3 there; setting it to 3 would change nothing and
// fail the test. A field added to Game is covered only once it has an entry here.
const Change changes[] = {
    {"playerX by one ulp", [](Game& g) { g.playerX = oneUlpUp(g.playerX); }},
    {"playerY by one ulp", [](Game& g) { g.playerY = oneUlpUp(g.playerY); }},
    {"direction", [](Game& g) { g.direction = 1; }},
    {"facingLeft", [](Game& g) { g.facingLeft = 0; }},
    {"walkCounter", [](Game& g) { ++g.walkCounter; }},
    {"walkPhase", [](Game& g) { g.walkPhase = 1; }},
    {"cameraX", [](Game& g) { ++g.cameraX; }},
    {"zombieSpeed by one ulp", [](Game& g) { g.zombieSpeed = oneUlpUp(g.zombieSpeed); }},
    {"jetPower by one ulp", [](Game& g) { g.jetPower = oneUlpUp(g.jetPower); }},
    {"jetPressure by one ulp", [](Game& g) { g.jetPressure = oneUlpUp(g.jetPressure); }},
    {"a hydrant's x by one ulp", [](Game& g) { g.hydrants[2].x = oneUlpUp(g.hydrants[2].x); }},
    {"a hydrant's y by one ulp", [](Game& g) { g.hydrants[0].y = oneUlpUp(g.hydrants[0].y); }},
    {"a hydrant's mountProgress by one ulp",
     [](Game& g) { g.hydrants[1].mountProgress = oneUlpUp(g.hydrants[1].mountProgress); }},
    {"a hydrant's water", [](Game& g) { --g.hydrants[1].water; }},
    {"a hydrant more", [](Game& g) { g.hydrants.push_back({}); }},
    {"hydrants in another order", [](Game& g) { std::swap(g.hydrants[0], g.hydrants[2]); }},
    {"mountedHydrant", [](Game& g) { g.mountedHydrant = -1; }},
    {"hoseLength", [](Game& g) { ++g.hoseLength; }},
    {"nextHydrantX", [](Game& g) { ++g.nextHydrantX; }},
    {"score", [](Game& g) { ++g.score; }},
    {"playerHp", [](Game& g) { --g.playerHp; }},
    {"gameOver", [](Game& g) { g.gameOver = true; }},
    {"playerSpeed by one ulp", [](Game& g) { g.playerSpeed = oneUlpUp(g.playerSpeed); }},
    {"mountSpeed by one ulp", [](Game& g) { g.mountSpeed = oneUlpUp(g.mountSpeed); }},
    {"showTitle", [](Game& g) { g.showTitle = true; }},
    {"a zombie's x by one ulp", [](Game& g) { g.zombies[1].x = oneUlpUp(g.zombies[1].x); }},
    {"a zombie's y by one ulp", [](Game& g) { g.zombies[0].y = oneUlpUp(g.zombies[0].y); }},
    {"a zombie's animCounter", [](Game& g) { ++g.zombies[0].animCounter; }},
    {"a zombie's hp", [](Game& g) { --g.zombies[0].hp; }},
    {"a zombie's deathTimer", [](Game& g) { --g.zombies[1].deathTimer; }},
    {"a zombie fewer", [](Game& g) { g.zombies.pop_back(); }},
    {"zombies in another order", [](Game& g) { std::swap(g.zombies[0], g.zombies[1]); }},
    {"a jet's x by one ulp", [](Game& g) { g.waterJets[0].x = oneUlpUp(g.waterJets[0].x); }},
    {"a jet's y by one ulp", [](Game& g) { g.waterJets[1].y = oneUlpUp(g.waterJets[1].y); }},
    {"a jet's height by one ulp",
     [](Game& g) { g.waterJets[0].height = oneUlpUp(g.waterJets[0].height); }},
    {"a jet's vx by one ulp", [](Game& g) { g.waterJets[1].vx = oneUlpUp(g.waterJets[1].vx); }},
    {"a jet's vy by one ulp", [](Game& g) { g.waterJets[0].vy = oneUlpUp(g.waterJets[0].vy); }},
    {"a jet's vz by one ulp", [](Game& g) { g.waterJets[1].vz = oneUlpUp(g.waterJets[1].vz); }},
    {"a jet's gravityDelay", [](Game& g) { ++g.waterJets[1].gravityDelay; }},
    {"jets in another order", [](Game& g) { std::swap(g.waterJets[0], g.waterJets[1]); }},
    {"a bonus's x by one ulp", [](Game& g) { g.bonuses[1].x = oneUlpUp(g.bonuses[1].x); }},
    {"a bonus's y by one ulp", [](Game& g) { g.bonuses[0].y = oneUlpUp(g.bonuses[0].y); }},
    {"a bonus's type", [](Game& g) { g.bonuses[0].type = BonusFirstAid; }},
    {"a bonus taken", [](Game& g) { g.bonuses[1].taken = true; }},
    {"bonuses in another order", [](Game& g) { std::swap(g.bonuses[0], g.bonuses[1]); }},
    {"the message", [](Game& g) { g.message = "SPEED UQ"; }},
    {"the message shorter", [](Game& g) { g.message.pop_back(); }},
    {"messageTimer", [](Game& g) { --g.messageTimer; }},
    {"one more draw of the generator", [](Game& g) { drawRandom(g.random); }},
    {"the generator seeded otherwise", [](Game& g) { seedRandom(g.random, 6); }},
    // Equal as floats, different in their bits.
    {"a zero speed that is negative", [](Game& g) { g.waterJets[0].vx = -0.0f; }},
};

TEST(StateHashTest, EqualStatesHashEqual) {
    const Game game = makeBusyGame();
    const Game copy = game;
    EXPECT_EQ(hashGameState(copy, someZombieClock), hashGameState(game, someZombieClock));
    // A game built separately holds its vectors and its message at other addresses than the first,
    // so this fails if a pointer gets into the hash.
    EXPECT_EQ(hashGameState(makeBusyGame(), someZombieClock), hashGameState(game, someZombieClock));
    Game fresh;
    Game otherFresh;
    // Both generators are given the same seed explicitly, because their state counts in the hash
    // like any other field.
    seedRandom(fresh.random, 1);
    seedRandom(otherFresh.random, 1);
    EXPECT_EQ(hashGameState(fresh, 0), hashGameState(otherFresh, 0));
}

TEST(StateHashTest, AnyOneChangedFieldChangesTheHash) {
    Game base = makeBusyGame();
    // The busy game has 4 here, and going from 4 to -0 would say nothing about the sign. From 0 to
    // -0 the values compare equal and only the sign bit differs, so the entry passes only if the
    // hash takes the bits.
    base.waterJets[0].vx = 0.0f;
    const std::uint64_t baseHash = hashGameState(base, someZombieClock);
    for (const Change& change : changes) {
        // Every change starts from its own copy. Applied one after another they would pile up, and
        // the entry that removes a zombie would leave the later ones indexing past the end.
        Game changed = base;
        change.apply(changed);
        EXPECT_NE(hashGameState(changed, someZombieClock), baseHash) << change.what;
    }
}

TEST(StateHashTest, TheProgramsZombieClockCounts) {
    const Game game = makeBusyGame();
    // Same game, clock 18 against 17: the hash must take in its second argument too.
    EXPECT_NE(hashGameState(game, someZombieClock + 1), hashGameState(game, someZombieClock));
}

// The published FNV-1a test vectors: the hash is the well-known one.
TEST(StateHashTest, TheHashIsFnv1a) {
    const struct {
        const char* text;
        std::uint64_t hash;
    } vectors[] = {
        {"", 0xcbf29ce484222325ull},
        {"a", 0xaf63dc4c8601ec8cull},
        {"foobar", 0x85944171f73967e8ull},
    };
    for (const auto& vector : vectors) {
        // A new hash for each text, since the value builds up from byte to byte and would carry
        // over into the next one.
        Fnv1aHash hash;
        // The bytes go in one at a time, each with size 1, as FNV-1a is defined over single bytes:
        // "foobar" takes six calls. The cast to unsigned char keeps a character with its top bit
        // set from being widened as a negative number.
        for (const char* c = vector.text; *c; ++c)
            hash.addBits(static_cast<unsigned char>(*c), 1);
        EXPECT_EQ(hash.value(), vector.hash) << '"' << vector.text << '"';
    }
}

} // namespace
