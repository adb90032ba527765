// The host that every shell runs the game through: the start-up steps in
// their order, the service of the engines between ticks, the frame around
// gameFrame with its restart, and the end of the program.

#include "game/Game.h"
#include "game/engines.h"
#include "graphics/ZGraphicEngineAdapter.h"
#include "headless/NullGraphicEngine.h"
#include "headless/RecordingSoundEngine.h"
#include "input/ZInputEngineAdapter.h"
#include "shell/GameHost.h"
#include "tests/support/InstalledEngines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const HeldKeys space{ie::KeySpace};

// The calls that show the order of the start-up: texture loads (which the
// loader below notes among the draw calls), frames and texts.
std::vector<std::string> startUpCalls(const RecordingGraphicEngine& graphics) {
    std::vector<std::string> kept;
    for (const std::string& call : graphics.calls)
        if (call.rfind("load ", 0) == 0 || call.rfind("text ", 0) == 0 || call == "begin" ||
            call == "end")
            kept.push_back(call);
    return kept;
}

GameHost::LoadTexture loaderNotingInto(RecordingGraphicEngine& graphics) {
    return [&graphics](const char* alphaMode, int slot, const char* path) {
        graphics.calls.push_back(std::string("load ") + alphaMode + " " + std::to_string(slot) +
                                 " " + path);
    };
}

// A game over, on which SPACE asks for a fresh Game.
void endTheGame(Game& game) {
    game.showTitle = false;
    game.gameOver = true;
    game.playerHp = 0;
    game.score = 77;
}

TEST(GameHostTest, StartsUpInputGraphicsSoundAndGameInTheirOrder) {
    InstalledEngines installed;
    RecordingGraphicEngine platformGraphics;
    ScriptedInputEngine platformInput;
    RecordingSoundEngine sound;
    std::vector<std::string> musicFiles;
    int gamesStarted = 0;
    GameHost host;
    host.gameStarted = [&gamesStarted](Game&) { ++gamesStarted; };

    host.startInputAndGraphics(platformInput, platformGraphics, loaderNotingInto(platformGraphics));

    const std::vector<std::string> expected = {"load Auto 4 ../gfx/font.bmp",
                                               "begin",
                                               "text Loading...",
                                               "end",
                                               "load Null 5 ../gfx/system.bmp",
                                               "load Auto 6 ../gfx/gfx.bmp"};
    EXPECT_EQ(startUpCalls(platformGraphics), expected);
    // The loading screen is drawn through the playfield adapter, as a frame of the game is.
    RecordingGraphicEngine reference;
    ge::ZGraphicEngineAdapter referenceAdapter(&reference, 0, 0, 640, 480);
    referenceAdapter.drawText(40, 220, "Loading...", 0.5f, 0.5f, 0.5f, 0.94f);
    ASSERT_EQ(platformGraphics.texts.size(), 1u);
    const auto& text = platformGraphics.texts[0];
    const auto& wanted = reference.texts[0];
    EXPECT_EQ(std::vector<float>({text.x, text.y, text.r, text.g, text.b, text.a}),
              std::vector<float>({wanted.x, wanted.y, wanted.r, wanted.g, wanted.b, wanted.a}));
    ASSERT_EQ(platformGraphics.clears.size(), 2u); // the frame's and the adapter's presenting one
    EXPECT_EQ(platformGraphics.clears[0].r + platformGraphics.clears[0].g +
                  platformGraphics.clears[0].b,
              0.0f);

    auto* graphicsAdapter = dynamic_cast<ge::ZGraphicEngineAdapter*>(graphicEngine);
    ASSERT_NE(graphicsAdapter, nullptr);
    EXPECT_EQ(graphicsAdapter->engine, &platformGraphics);
    auto* inputAdapter = dynamic_cast<ie::ZInputEngineAdapter*>(inputEngine);
    ASSERT_NE(inputAdapter, nullptr);
    EXPECT_EQ(inputAdapter->inner, &platformInput);
    EXPECT_EQ(std::vector<int>({inputAdapter->areaX, inputAdapter->areaY, inputAdapter->areaWidth,
                                inputAdapter->areaHeight}),
              std::vector<int>({0, 0, 640, 480}));
    EXPECT_EQ(currentGame, nullptr) << "the Game comes with the second half";
    EXPECT_TRUE(sound.calls.empty());

    host.startSoundAndGame(sound, [&musicFiles](int track, const char* path) {
        musicFiles.push_back(std::to_string(track) + " " + path);
    });
    EXPECT_EQ(musicFiles, std::vector<std::string>{"1 ../sfx/music.mp3"});
    EXPECT_TRUE(sound.calls.empty()) << "the music starts at the first tick, not at start-up";
    ASSERT_NE(currentGame, nullptr);
    EXPECT_EQ(currentGame, &host.game());
    EXPECT_TRUE(currentGame->showTitle);
    EXPECT_EQ(gamesStarted, 1);

    // A lost context: the graphics are made again around the new engine, the
    // rest goes on untouched.
    Game* const game = currentGame;
    RecordingGraphicEngine newContext;
    host.setUpGraphics(newContext, loaderNotingInto(newContext));
    EXPECT_EQ(startUpCalls(newContext), expected);
    EXPECT_EQ(dynamic_cast<ge::ZGraphicEngineAdapter&>(*graphicEngine).engine, &newContext);
    EXPECT_EQ(inputEngine, inputAdapter);
    EXPECT_EQ(currentGame, game);
    EXPECT_EQ(gamesStarted, 1);
}

TEST(GameHostTest, TheServiceLoopsTheMusicAndTakesASnapshotOnlyOnceAFrameSawTheLast) {
    // What the service does to the music, by the state the stream is in.
    struct Case {
        int music;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {-1, {"update", "current", "music 1 0.8"}}, // never started
        {-2, {"update", "current", "music 1 0.8"}}, // ran out: start it again
        {1, {"update", "current"}},                 // playing
    };
    for (const Case& c : cases) {
        InstalledEngines installed;
        RecordingSoundEngine sound;
        sound.music = c.music;
        GameHost host;
        host.startSoundAndGame(sound, [](int, const char*) {});
        host.serviceEngines();
        EXPECT_EQ(sound.calls, c.calls) << "music " << c.music;
    }

    InstalledEngines installed;
    GameHost host; // no sound yet: the input is still served
    host.startGame();
    installed.input.hold(HeldKeys{ie::KeyA});
    host.serviceEngines();
    EXPECT_TRUE(installed.input.heldNow().isHeld(ie::KeyA));
    installed.input.hold(HeldKeys{ie::KeyS});
    host.serviceEngines(); // no frame between: the press of A must not be overwritten
    EXPECT_TRUE(installed.input.heldNow().isHeld(ie::KeyA));
    host.playFrame();
    host.serviceEngines();
    EXPECT_TRUE(installed.input.heldNow().isHeld(ie::KeyS));
}

TEST(GameHostTest, AFrameIsBlackUnderTheGameAndTheFrameRateReadOutIsLastBeforeItsEnd) {
    InstalledEngines installed;
    GameHost host;
    host.startGame();
    float measured = 58.8235f;
    host.frameRate = [&measured] { return measured; };
    installed.input.step({});

    EXPECT_TRUE(host.playFrame());

    const std::vector<std::string>& calls = installed.graphics.calls;
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              (std::vector<std::string>{"begin", "clear"}));
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"text fps=58.824", "end"}));
    EXPECT_EQ(installed.graphics.clears[0].r + installed.graphics.clears[0].g +
                  installed.graphics.clears[0].b,
              0.0f);
    EXPECT_TRUE(installed.graphics.hasText("HOW TO PLAY")) << "gameFrame drew its title screen";
    // Green, a little translucent, centred at the top of the playfield.
    const RecordingGraphicEngine::DrawnText& readOut = installed.graphics.texts.back();
    EXPECT_EQ(
        (std::vector<float>{readOut.x, readOut.y, readOut.r, readOut.g, readOut.b, readOut.a}),
        (std::vector<float>{160, 0, 0, 1, 0, 0.94f}));

    // Without a Game (a shell between its start-up draws) the frame is only
    // black, and the read-out asks for the figure again.
    currentGame = nullptr;
    installed.graphics.reset();
    measured = 0;
    EXPECT_TRUE(host.playFrame());
    EXPECT_EQ(installed.graphics.calls,
              (std::vector<std::string>{"begin", "clear", "text fps=0.000", "end"}));

    // No figure, no read-out.
    host.frameRate = nullptr;
    installed.graphics.reset();
    EXPECT_TRUE(host.playFrame());
    EXPECT_EQ(installed.graphics.calls, (std::vector<std::string>{"begin", "clear", "end"}));
}

// A test program puts an engine of its own in front of the playfield adapter
// once the graphics are ready (the window replay hashes the game's drawing
// there); the read-out is the shell's and goes past it, straight to the adapter.
TEST(GameHostTest, GraphicsReadyLetsAnEngineInFrontWhichTheReadOutGoesPast) {
    InstalledEngines installed;
    RecordingGraphicEngine platformGraphics;
    std::vector<std::string> loadsWhenReady;
    std::unique_ptr<NullGraphicEngine> front;
    GameHost host;
    host.graphicsReady = [&] {
        loadsWhenReady = startUpCalls(platformGraphics);
        front = std::make_unique<NullGraphicEngine>(*graphicEngine);
        graphicEngine = front.get();
    };
    host.startInputAndGraphics(installed.input, platformGraphics,
                               loaderNotingInto(platformGraphics));
    ASSERT_EQ(loadsWhenReady.size(), 6u);
    EXPECT_EQ(loadsWhenReady.back(), "load Auto 6 ../gfx/gfx.bmp") << "ready after the last image";
    front->takeDrawHash(); // the loading screen went past it anyway
    host.startGame();

    installed.input.step({});
    host.playFrame();
    const std::uint64_t withoutReadOut = front->takeDrawHash();
    installed.input.step({});
    host.startGame();
    platformGraphics.reset();
    host.frameRate = [] { return 58.8235f; };
    host.playFrame();
    EXPECT_EQ(front->takeDrawHash(), withoutReadOut);
    EXPECT_TRUE(platformGraphics.hasText("fps=58.824"));
    EXPECT_TRUE(platformGraphics.hasText("HOW TO PLAY"));
}

TEST(GameHostTest, TheBannerNamesTheGameItsMakersAndItsEvent) {
    testing::internal::CaptureStdout();
    GameHost::printBanner();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Drenchwick\nby the Drenchwick team, 2026\nSpecially for Quillfest 32\n");
}

TEST(GameHostTest, AnEndedGameIsReplacedBeforeTheFrameEndsAndAfterFrameStillSeesIt) {
    InstalledEngines installed;
    GameHost host;
    std::vector<Game*> started;
    host.gameStarted = [&started](Game& fresh) { started.push_back(&fresh); };
    host.startGame();
    Game* const ended = currentGame;
    endTheGame(*ended);
    Game* gameUnderTheReadOut = nullptr;
    host.frameRate = [&] {
        gameUnderTheReadOut = currentGame;
        return 60.0f;
    };
    std::vector<int> scoresAfter;
    std::vector<bool> answersAfter;
    host.afterFrame = [&](const Game& played, bool goesOn) {
        scoresAfter.push_back(played.score);
        answersAfter.push_back(goesOn);
    };
    installed.input.step(space);

    EXPECT_FALSE(host.playFrame());

    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], ended);
    EXPECT_EQ(currentGame, started[1]);
    EXPECT_EQ(&host.game(), started[1]);
    EXPECT_EQ(gameUnderTheReadOut, started[1]) << "the fresh Game is in place before the end";
    EXPECT_TRUE(currentGame->showTitle);
    EXPECT_EQ(currentGame->score, 0);
    EXPECT_EQ(scoresAfter, std::vector<int>{77}) << "afterFrame sees the Game that played";
    EXPECT_EQ(answersAfter, std::vector<bool>{false});
    EXPECT_EQ(installed.graphics.calls.back(), "end");
}

TEST(GameHostDeathTest, TheEndDestroysGraphicsInputAndSoundThenSaysGoodbye) {
    const auto endWithOneSkipped = [] {
        // stdout onto stderr, where the death test reads, so the order shows.
        dup2(2, 1);
        GameHost::endProgram({
            [] { std::fputs("graphics\n", stdout); }, [] { std::fputs("input\n", stdout); },
            nullptr, // no sound engine made yet
        });
    };
    EXPECT_EXIT(endWithOneSkipped(), testing::ExitedWithCode(0), "^graphics\ninput\ngoodbye\n$");
    EXPECT_EXIT(GameHost::endProgram({[] { std::fputs("graphics\n", stderr); },
                                      [] { std::fputs("input\n", stderr); },
                                      [] { std::fputs("sound\n", stderr); }}),
                testing::ExitedWithCode(0), "^graphics\ninput\nsound\n$");
}

} // namespace
