// The soak's checks: every invariant of a game reports its breach, legal
// states at the bounds pass, and a short seeded soak passes and replays exactly.

#include "game/Game.h"
#include "headless/gameInvariants.h"
#include "soak/soakRun.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

namespace {

// A game in play with k spawned hydrants, the player well inside the playfield.
Game gameInPlay(int spawnedHydrants = 0) {
    Game game;
    game.showTitle = false;
    for (int k = 0; k < spawnedHydrants; ++k)
        game.hydrants.push_back({float(400 + 100 * k), 100, 0, 1000});
    // The trigger moves on by 100 for each spawned hydrant, and a fresh Game already has three.
    // Two spawned ones make five hydrants with nextHydrantX at 400, the numbers that the rows
    // below rely on.
    game.nextHydrantX = 200 + 100 * spawnedHydrants;
    return game;
}

// One row of the table: a change made to a legal game, and a piece of the report it must cause.
// The change also gets the history, so a row can alter the past instead of the present.
struct InvariantCase {
    const char* name;
    std::function<void(Game&, InvariantHistory&)> change;
    const char* expected; // part of the report, "" when the state is legal
};

// Tests and ctest name a case by its row of the table, not by its bytes.
void PrintTo(const InvariantCase& row, std::ostream* out) {
    *out << row.name;
}

class InvariantTest : public testing::TestWithParam<InvariantCase> {};

// Starts from a legal game of five hydrants, applies the row's change and compares the report with
// the expected text. A legal row must give an empty report; for the others a matching part is
// enough.
TEST_P(InvariantTest, ReportsOnlyBrokenInvariants) {
    // zombieClock lives outside Game, so a new Game doesn't reset it. It is cleared here and again
    // at the end, or a row that sets it to 32 could upset a later test.
    zombieClock = 0;
    Game game = gameInPlay(2);
    InvariantHistory history;
    // Remembered before the change, so that the change looks like the work of the next frame.
    history.remember(game);
    GetParam().change(game, history);
    const std::string broken = brokenInvariant(game, history);
    if (*GetParam().expected == '\0')
        EXPECT_EQ(broken, "");
    else
        EXPECT_NE(broken.find(GetParam().expected), std::string::npos) << broken;
    zombieClock = 0;
}

// Comparisons with a NaN are false, so a check that merely asks whether a value is below or above
// its bounds would let it through. The rows using it make sure that it is reported.
const float notANumber = std::numeric_limits<float>::quiet_NaN();

// Many bounds have two rows, the last legal value and the first one past it, so moving a bound
// either way makes a row fail. When adding a row, keep the rest of the state legal, so that the
// report comes from the rule under test.
const InvariantCase invariantCases[] = {
    {"LegalGame", [](Game&, InvariantHistory&) {}, ""},
    {"LastHydrantMounted", [](Game& g, InvariantHistory&) { g.mountedHydrant = 4; }, ""},
    {"MountedPastTheList", [](Game& g, InvariantHistory&) { g.mountedHydrant = 5; },
     "mountedHydrant 5 with 5 hydrants"},
    {"MountedBelowMinusOne", [](Game& g, InvariantHistory&) { g.mountedHydrant = -2; },
     "mountedHydrant -2"},
    {"HydrantWithoutTriggerMove",
     [](Game& g, InvariantHistory&) {
         // A sixth hydrant while the trigger stays at 400, which stands for five.
         g.hydrants.push_back({700, 100, 0, 1000});
     },
     "6 hydrants with nextHydrantX 400"},
    {"TriggerMovedWithoutHydrant", [](Game& g, InvariantHistory&) { g.nextHydrantX = 500; },
     "5 hydrants with nextHydrantX 500"},
    {"HydrantRemoved",
     [](Game& g, InvariantHistory&) {
         // List and trigger step back together, and four hydrants do agree with 300. Just the
         // remembered count of five gives the loss away.
         g.hydrants.pop_back();
         g.nextHydrantX = 300;
     },
     "hydrants fell from 5 to 4"},
    {"PlayerAtTopOfBand", [](Game& g, InvariantHistory&) { g.playerY = 40; }, ""},
    {"PlayerAtBottomOfBand", [](Game& g, InvariantHistory&) { g.playerY = 220; }, ""},
    {"PlayerAboveBand", [](Game& g, InvariantHistory&) { g.playerY = 39.99f; }, "playerY"},
    {"PlayerBelowBand", [](Game& g, InvariantHistory&) { g.playerY = 220.01f; }, "playerY"},
    {"PlayerYNotANumber", [](Game& g, InvariantHistory&) { g.playerY = notANumber; }, "playerY"},
    {"PlayerAtLeftEdge",
     [](Game& g, InvariantHistory&) {
         // The player must stay at least 4 to the right of the camera: 54 is legal with the camera
         // at 50, and 53.9 in the next row is not.
         g.cameraX = 50;
         g.playerX = 54;
     },
     ""},
    {"PlayerPastLeftEdge",
     [](Game& g, InvariantHistory&) {
         g.cameraX = 50;
         g.playerX = 53.9f;
     },
     "playerX 53.9 left of cameraX 50"},
    {"PlayerXNotANumber", [](Game& g, InvariantHistory&) { g.playerX = notANumber; }, "playerX"},
    {"CameraWentBack",
     [](Game& g, InvariantHistory& h) {
         // The past is moved ahead, since the rule compares two frames: 10 remembered and 9 now.
         h.cameraX = 10;
         g.cameraX = 9;
     },
     "cameraX went back from 10 to 9"},
    {"GameOverCleared", [](Game&, InvariantHistory& h) { h.gameOver = true; },
     "gameOver was cleared"},
    {"GameOverKept",
     [](Game& g, InvariantHistory& h) {
         // A finished game stays finished and has no hit points left, so all three values are
         // needed for a legal state.
         h.gameOver = true;
         g.gameOver = true;
         g.playerHp = 0;
     },
     ""},
    {"GameOverWithHitPointsLeft", [](Game& g, InvariantHistory&) { g.gameOver = true; },
     "playerHp 100 with gameOver 1"},
    {"NoHitPointsButNotOver", [](Game& g, InvariantHistory&) { g.playerHp = 0; },
     "playerHp 0 with gameOver 0"},
    {"HitPointsBelowZero",
     [](Game& g, InvariantHistory&) {
         // gameOver is set too, leaving the negative value as the thing that is wrong.
         g.playerHp = -1;
         g.gameOver = true;
     },
     "playerHp -1"},
    {"ScoreFell",
     [](Game& g, InvariantHistory& h) {
         h.score = 12;
         g.score = 11;
     },
     "score fell from 12 to 11"},
    {"FiftiethKillWithItsBonus",
     [](Game& g, InvariantHistory&) {
         // One bonus is due for each full 50 points: 50 / 50 is 1, so this single bonus fits.
         // Score 99 still asks for one, and 49 for none.
         g.score = 50;
         g.bonuses.push_back({300, 100, 0, false});
     },
     ""},
    {"FiftiethKillWithoutBonus", [](Game& g, InvariantHistory&) { g.score = 99; },
     "0 bonuses for score 99"},
    {"BonusBeforeTheFiftiethKill",
     [](Game& g, InvariantHistory&) {
         g.score = 49;
         g.bonuses.push_back({300, 100, 0, false});
     },
     "1 bonuses for score 49"},
    {"FortyJets", [](Game& g, InvariantHistory&) { g.waterJets.resize(40); }, ""},
    {"FortyOneJets", [](Game& g, InvariantHistory&) { g.waterJets.resize(41); }, "41 water jets"},
    {"PressureAtPower", [](Game& g, InvariantHistory&) { g.jetPressure = g.jetPower; }, ""},
    {"PressureAbovePower", [](Game& g, InvariantHistory&) { g.jetPressure = g.jetPower + 0.01f; },
     "jetPressure"},
    {"PressureBelowZero", [](Game& g, InvariantHistory&) { g.jetPressure = -0.01f; },
     "jetPressure"},
    {"ZombieClockAtLastStep", [](Game&, InvariantHistory&) { zombieClock = 31; }, ""},
    {"ZombieClockPastLastStep", [](Game&, InvariantHistory&) { zombieClock = 32; },
     "zombieClock 32 outside 0..31"},
    {"ZombieClockNegative", [](Game&, InvariantHistory&) { zombieClock = -1; }, "zombieClock -1"},
    {"ZombieHitPointsAboveTen",
     [](Game& g, InvariantHistory&) {
         // The fourth value is hp and the fifth deathTimer; 11 is one above the most hit points
         // allowed.
         g.zombies.push_back({300, 100, 0, 11, 0});
     },
     "with hp 11"},
    {"LivingZombieDying",
     [](Game& g, InvariantHistory&) {
         // With hp 5 the zombie is alive, and deathTimer must be 0 until hp is.
         g.zombies.push_back({300, 100, 0, 5, 3});
     },
     "deathTimer 3"},
    {"DeathTimerAboveTen",
     [](Game& g, InvariantHistory&) {
         // With hp 0 a running deathTimer is legal, so what is wrong here is the value above 10.
         g.zombies.push_back({300, 100, 0, 0, 11});
     },
     "deathTimer 11"},
    {"AnimationPastItsFrames",
     [](Game& g, InvariantHistory&) {
         Zombie zombie{300, 100, 0, 10, 0};
         zombie.animCounter = 16;
         g.zombies.push_back(zombie);
     },
     "animCounter 16"},
    {"JetBelowTheGround",
     [](Game& g, InvariantHistory&) {
         // A default WaterJet is legal, as the row with forty of them shows, so the height alone
         // is at fault.
         WaterJet jet;
         jet.height = -0.1f;
         g.waterJets.push_back(jet);
     },
     "water jet at height -0.1"},
    {"JetTooHigh",
     [](Game& g, InvariantHistory&) {
         WaterJet jet;
         jet.height = 4.01f;
         g.waterJets.push_back(jet);
     },
     "water jet at height 4.01"},
    {"JetFallingTooLong",
     [](Game& g, InvariantHistory&) {
         // The delay may run below zero, but not as far as -11.
         WaterJet jet;
         jet.gravityDelay = -11;
         g.waterJets.push_back(jet);
     },
     "gravityDelay -11"},
    {"HydrantOverfull", [](Game& g, InvariantHistory&) { g.hydrants[0].water = 1001; },
     "hydrant with water 1001"},
    {"HydrantBelowEmpty", [](Game& g, InvariantHistory&) { g.hydrants[0].water = -1; },
     "hydrant with water -1"},
    {"MountProgressComplete", [](Game& g, InvariantHistory&) { g.hydrants[0].mountProgress = 100; },
     "mountProgress 100"},
    {"BonusOfNoType",
     [](Game& g, InvariantHistory&) {
         // Score 50 makes one bonus due, so the count is right and the type is what gets reported.
         g.score = 50;
         g.bonuses.push_back({300, 100, 7, false});
     },
     "bonus of type 7"},
    {"DyingZombieStays",
     [](Game& g, InvariantHistory&) {
         // A zombie with hp 0 stays in the list while its deathTimer still runs.
         g.zombies.push_back({300, 100, 0, 0, 1});
     },
     ""},
    {"FinishedZombieLeft",
     [](Game& g, InvariantHistory&) {
         // The first zombie is alive and legal; the second has hp 0 and a finished timer and
         // should have been removed. The report must name index 1, not just the first entry.
         g.zombies.push_back({300, 100, 0, 10, 0});
         g.zombies.push_back({310, 100, 0, 0, 0});
     },
     "zombie 1 left in the list"},
    {"ZombieJustInsideRemovalLine",
     [](Game& g, InvariantHistory&) {
         // The removal line lies 100 to the left of the camera, here at 50 - 100 = -50. A zombie
         // at -49.99 stays, while one exactly at -50, as in the next row, must be gone. playerX
         // moves along to keep the player right of the camera's edge.
         g.cameraX = 50;
         g.playerX = 100;
         g.zombies.push_back({-49.99f, 100, 0, 10, 0});
     },
     ""},
    {"ZombieOnRemovalLine",
     [](Game& g, InvariantHistory&) {
         g.cameraX = 50;
         g.playerX = 100;
         g.zombies.push_back({-50, 100, 0, 10, 0});
     },
     "zombie 0 left in the list at x -50"},
    {"ZombieNotANumber",
     [](Game& g, InvariantHistory&) {
         g.zombies.push_back({300, notANumber, 0, 10, 0});
     },
     "zombie's position is not finite"},
    {"JetHeightInfinite",
     [](Game& g, InvariantHistory&) {
         // Infinity is also above the greatest height, yet the report must call the position not
         // finite.
         WaterJet jet;
         jet.height = std::numeric_limits<float>::infinity();
         g.waterJets.push_back(jet);
     },
     "water jet's position is not finite"},
    {"BonusNotANumber",
     [](Game& g, InvariantHistory&) {
         // The score again makes the single bonus due, so the count can't hide the bad position.
         g.score = 50;
         g.bonuses.push_back({notANumber, 0, 0, false});
     },
     "bonus's position is not finite"},
};

INSTANTIATE_TEST_SUITE_P(Soak, InvariantTest, testing::ValuesIn(invariantCases),
                         [](const testing::TestParamInfo<InvariantCase>& info) {
                             // GoogleTest builds the test's name from this, so row names must be
                             // unique and made of letters and digits.
                             return std::string(info.param.name);
                         });

// The first report, at frame 5000, sets the heap baseline, and the three later ones check against
// it. The expectations on games and mountedFrames guard against a run that passes because too
// little happened in it.
TEST(SoakRun, ShortSeededRunPassesThroughRestartsAndChecksTheHeap) {
    SoakOptions options;
    options.frames = 20000;
    options.reportEvery = 5000;
    options.seed = 7;
    std::ostringstream report;
    const SoakFigures figures = runSoak(options, report);
    EXPECT_EQ(figures.failure, "");
    EXPECT_EQ(figures.frames, 20000);
    EXPECT_GT(figures.games, 1) << "the run should reach a game over and restart";
    EXPECT_GT(figures.mountedFrames, 0) << "the random player should mount the hose";
    EXPECT_TRUE(figures.heapChecked);
    // The line of the last report shows that the loop ran to its end with its memory reports.
    EXPECT_NE(report.str().find("soak: frame 20000: game "), std::string::npos) << report.str();
}

TEST(SoakRun, ASeedReplaysExactlyAndAnotherSeedDoesNot) {
    SoakOptions options;
    options.frames = 6000;
    // One report at the very end, which sets the heap baseline and checks nothing, so these runs
    // compare play alone.
    options.reportEvery = 6000;
    options.digestStates = true;
    std::ostringstream report;
    const SoakFigures first = runSoak(options, report);
    // Both runs share one process, so equal results also need the second to be unaffected by
    // anything the first leaves behind, such as the global zombieClock.
    const SoakFigures second = runSoak(options, report);
    EXPECT_EQ(first.stateDigest, second.stateDigest);
    EXPECT_EQ(first.games, second.games);
    EXPECT_EQ(first.playFrames, second.playFrames);
    EXPECT_EQ(first.mountedFrames, second.mountedFrames);
    EXPECT_EQ(first.mostZombies, second.mostZombies);
    EXPECT_EQ(first.bestScore, second.bestScore);
    // Without this, a digest that ignored the state would pass the comparisons above.
    options.seed = 2;
    EXPECT_NE(runSoak(options, report).stateDigest, first.stateDigest)
        << "the digest sees the state";
}

// One seed's run, pinned: every state of every frame of play through several
// games. Whatever changes how the game draws its random numbers or plays a
// frame shows here, on every platform and compiler.
TEST(SoakRun, SeedSevenGivesItsPinnedDigest) {
    SoakOptions options;
    options.frames = 20000;
    options.reportEvery = 20000;
    options.seed = 7;
    options.digestStates = true;
    std::ostringstream report;
    const SoakFigures figures = runSoak(options, report);
    EXPECT_EQ(figures.failure, "");
    // The first game and sixteen restarts.
    EXPECT_EQ(figures.games, 17);
    // Below 50, so no bonus falls due in this run, and the digest doesn't pin how bonuses behave.
    EXPECT_EQ(figures.bestScore, 39);
    // A change to hashGameState or to the way states are folded moves this number too, even when
    // the game plays the same; the two figures above help to tell the cases apart.
    EXPECT_EQ(figures.stateDigest, 9882825244852365128u);
}

} // namespace
