// Game pads beside the keyboard, with SDL's virtual joysticks standing in for
// real pads in this process: no /dev/input, no window.
#include "fixtures/VirtualPad.h"
#include "input/InputEngineCore.h"
#include "input/ZGamepadsSDL2.h"
#include "input/toolkitEvents.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

// Key codes as the toolkit sends them. The engine translates them to scan codes, 30 for A and 203
// for Left, and the queries below take those.
const int toolkitA = 'a';
const int toolkitLeft = 0xff51;

// An input engine with the keyboard focus and SDL's pads, fed keyboard events
// as the window would hand them over.
struct Gamepads : ::testing::Test {
    // The order of these members matters. The hint has to be set before pads starts SDL, and the
    // engine, which points to pads, has to be destroyed before it. The virtual pads are locals of
    // the tests, so they come and go while SDL is up.
    VirtualPadsOnly hints;
    ie::ZGamepadsSDL2 pads;
    ie::InputEngineCore engine;

    Gamepads() {
        engine.gamepads = &pads;
        // A new engine has no focus and ignores pads until it gets one, so without this event the
        // pad tests would see no key.
        engine.applyEvent(ie::EventFocus, 0, 0, 0, 0);
    }

    void press(int toolkitKey) { engine.applyEvent(ie::EventKeyDown, 0, 0, 0, toolkitKey); }
    void release(int toolkitKey) { engine.applyEvent(ie::EventKeyUp, 0, 0, 0, toolkitKey); }
    // This and the two queries below compare the last two snapshots, so an input shows only after
    // engine.update(). A key that stays down is pressed for one update and held from the next.
    bool pressed(int key) { return engine.keyTransition(key, false, true); }
    bool held(int key) { return engine.keyTransition(key, true, true); }
    bool released(int key) { return engine.keyTransition(key, true, false); }

    // The scan codes down in the current snapshot.
    std::vector<int> keysDown() {
        // Filled in rising scan code order, so expected lists must be written that way too: A
        // (30), Space (57), Left (203).
        std::vector<int> down;
        for (int key = 0; key < 256; ++key)
            if (engine.keyDown(key))
                down.push_back(key);
        return down;
    }
};

using Keys = std::vector<int>;

TEST_F(Gamepads, EveryControlOfTheMappingHoldsItsKeyAndNothingElse) {
    const struct {
        const char* control;
        PadInput input;
        int key;
    } mapping[] = {
        {"D-pad up", button(SDL_CONTROLLER_BUTTON_DPAD_UP), ie::KeyUp},
        {"D-pad down", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), ie::KeyDown},
        {"D-pad left", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), ie::KeyLeft},
        {"D-pad right", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), ie::KeyRight},
        {"left stick up", axis(SDL_CONTROLLER_AXIS_LEFTY, -32768), ie::KeyUp},
        {"left stick down", axis(SDL_CONTROLLER_AXIS_LEFTY, 32767), ie::KeyDown},
        {"left stick left", axis(SDL_CONTROLLER_AXIS_LEFTX, -32768), ie::KeyLeft},
        {"left stick right", axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), ie::KeyRight},
        {"south (A, Cross)", button(SDL_CONTROLLER_BUTTON_A), ie::KeyA},
        {"west (X, Square)", button(SDL_CONTROLLER_BUTTON_X), ie::KeyS},
        {"right trigger", axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), ie::KeyS},
        {"Start", button(SDL_CONTROLLER_BUTTON_START), ie::KeySpace},
    };
    VirtualPad pad;
    // A snapshot of the pad at rest, so that the first row starts from a key that is up.
    engine.update();
    for (const auto& row : mapping) {
        SCOPED_TRACE(row.control);
        pad.hold(row.input);
        engine.update();
        EXPECT_TRUE(pressed(row.key));
        // The whole list is compared, so a control that also held a second key would fail here.
        EXPECT_EQ(keysDown(), Keys{row.key});
        engine.update();
        EXPECT_TRUE(held(row.key));
        // Several rows share a key, such as the D-pad and the stick for Up. Without letting go
        // here, the next row could find its key already down and miss the press.
        pad.letGo(row.input);
        engine.update();
        EXPECT_TRUE(released(row.key));
        EXPECT_EQ(keysDown(), Keys{});
    }
}

TEST_F(Gamepads, TheOtherControlsHoldNoKeyAndNoneQuits) {
    const PadInput others[] = {
        button(SDL_CONTROLLER_BUTTON_B),
        button(SDL_CONTROLLER_BUTTON_Y),
        button(SDL_CONTROLLER_BUTTON_BACK),
        button(SDL_CONTROLLER_BUTTON_GUIDE),
        button(SDL_CONTROLLER_BUTTON_LEFTSTICK),
        button(SDL_CONTROLLER_BUTTON_RIGHTSTICK),
        button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
        button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
        button(SDL_CONTROLLER_BUTTON_MISC1),
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767),
        axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768),
        axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767),
    };
    VirtualPad pad;
    // These are held together, since a single one that mapped to a key would already make the list
    // non-empty.
    for (const PadInput& input : others)
        pad.hold(input);
    engine.update();
    EXPECT_EQ(keysDown(), Keys{});
    // The right stick's opposite ends: X was at its lowest and Y at its highest above.
    pad.hold(axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    pad.hold(axis(SDL_CONTROLLER_AXIS_RIGHTY, -32768));
    engine.update();
    EXPECT_EQ(keysDown(), Keys{});
}

TEST_F(Gamepads, TheStickCountsOnlyBeyondHalfWayOnBothSides) {
    const struct {
        SDL_GameControllerAxis axis;
        int value;
        Keys down;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 16384, {}},  {SDL_CONTROLLER_AXIS_LEFTX, 16385, {ie::KeyRight}},
        {SDL_CONTROLLER_AXIS_LEFTX, -16384, {}}, {SDL_CONTROLLER_AXIS_LEFTX, -16385, {ie::KeyLeft}},
        {SDL_CONTROLLER_AXIS_LEFTY, 16384, {}},  {SDL_CONTROLLER_AXIS_LEFTY, 16385, {ie::KeyDown}},
        {SDL_CONTROLLER_AXIS_LEFTY, -16384, {}}, {SDL_CONTROLLER_AXIS_LEFTY, -16385, {ie::KeyUp}},
        {SDL_CONTROLLER_AXIS_LEFTY, 100, {}},    {SDL_CONTROLLER_AXIS_LEFTX, -100, {}},
    };
    VirtualPad pad;
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << each.axis << " at " << each.value);
        pad.setRaw(each.axis, each.value);
        engine.update();
        // Read after the update, because the controller layer reports the value of its last read.
        // If SDL altered 16385 even by one, the row would no longer test the edge of the
        // threshold, so the test stops here.
        ASSERT_EQ(pad.controllerAxis(each.axis), each.value) << "SDL changed the stick's value";
        EXPECT_EQ(keysDown(), each.down);
        // Centre the axis again, or it would add its arrow to a later row for the other axis: Left
        // from -16385 on X would spoil the row with Y at 16384, which expects no key.
        pad.setRaw(each.axis, 0);
    }
    // Both axes at once: a diagonal holds two arrows.
    pad.setRaw(SDL_CONTROLLER_AXIS_LEFTX, -20000);
    pad.setRaw(SDL_CONTROLLER_AXIS_LEFTY, 20000);
    engine.update();
    EXPECT_EQ(keysDown(), (Keys{ie::KeyLeft, ie::KeyDown}));
}

TEST_F(Gamepads, TheTriggerCountsOnlyBeyondHalfWay) {
    // SDL spreads the raw range over the trigger's 0..32767, so walk the raw
    // values across the middle and judge by the value SDL reports.
    VirtualPad pad;
    bool sawThreshold = false, sawJustBeyond = false;
    // The raw range is about twice as wide as the reported one, so two raw steps move the reported
    // value by about one. These seventeen raw values therefore pass through a handful of reported
    // values around the middle.
    for (int raw = -8; raw <= 8; ++raw) {
        pad.setRaw(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, raw);
        engine.update();
        int value = pad.controllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        SCOPED_TRACE(testing::Message() << "trigger at " << value);
        EXPECT_EQ(engine.keyDown(ie::KeyS), value > 16384);
        sawThreshold = sawThreshold || value == 16384;
        sawJustBeyond = sawJustBeyond || value == 16385;
    }
    // Without this check the loop would also pass if the reported values stayed on one side of the
    // threshold.
    EXPECT_TRUE(sawThreshold && sawJustBeyond) << "the walk did not cross 16384";
}

TEST_F(Gamepads, KeyboardAndPadHoldingOneKeyPressItOnceAndReleaseItWhenBothLetGo) {
    VirtualPad pad;
    const PadInput padA = button(SDL_CONTROLLER_BUTTON_A);
    // Four rounds cover both orders of pressing and both orders of letting go. A key is down while
    // at least one source holds it, so only the first press and the last release may show as a
    // change.
    for (bool keyboardFirst : {true, false})
        for (bool keyboardLetsGoFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << "keyboard first " << keyboardFirst
                                            << ", keyboard lets go first " << keyboardLetsGoFirst);
            // A snapshot with neither source holding A, so that the next one shows a fresh press.
            engine.update();
            keyboardFirst ? press(toolkitA) : pad.hold(padA);
            engine.update();
            EXPECT_TRUE(pressed(ie::KeyA));
            keyboardFirst ? pad.hold(padA) : press(toolkitA);
            engine.update();
            EXPECT_TRUE(held(ie::KeyA)) << "the second source pressed the key again";
            keyboardLetsGoFirst ? release(toolkitA) : pad.letGo(padA);
            engine.update();
            EXPECT_TRUE(held(ie::KeyA)) << "one source let go of a key the other holds";
            keyboardLetsGoFirst ? pad.letGo(padA) : release(toolkitA);
            engine.update();
            EXPECT_TRUE(released(ie::KeyA));
        }
}

TEST_F(Gamepads, APadPluggedInDuringPlayWorksAtOnceAndUnpluggedLetsGoOfItsKeys) {
    press(toolkitLeft);
    engine.update();
    engine.update();
    {
        VirtualPad pad;
        pad.hold(button(SDL_CONTROLLER_BUTTON_A));
        pad.hold(axis(SDL_CONTROLLER_AXIS_LEFTX, -32768));
        engine.update();
        EXPECT_TRUE(pressed(ie::KeyA));
        // The keyboard already held Left, so the stick joining in must not press it a second time.
        EXPECT_TRUE(held(ie::KeyLeft));
        engine.update();
        // The pad goes away with A and the stick still held. No release is sent for them, so the
        // keys have to come up because the pad is gone.
        pad.unplug();
        engine.update();
        EXPECT_TRUE(released(ie::KeyA));
        EXPECT_TRUE(held(ie::KeyLeft)) << "the keyboard still holds Left";
        // The update must also drop the unplugged pad from the list.
        EXPECT_TRUE(pads.pads.empty());
    }
    VirtualPad another;
    another.hold(button(SDL_CONTROLLER_BUTTON_START));
    engine.update();
    EXPECT_TRUE(pressed(ie::KeySpace));
    EXPECT_EQ(keysDown(), (Keys{ie::KeySpace, ie::KeyLeft}));
}

TEST_F(Gamepads, TwoPadsAtOnceHoldTheKeysOfBoth) {
    VirtualPad first, second;
    // Both pads hold Left, one by its D-pad and the other by its stick, while A and Start are held
    // by one pad each.
    first.hold(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    first.hold(button(SDL_CONTROLLER_BUTTON_A));
    second.hold(axis(SDL_CONTROLLER_AXIS_LEFTX, -32768));
    second.hold(button(SDL_CONTROLLER_BUTTON_START));
    engine.update();
    EXPECT_EQ(keysDown(), (Keys{ie::KeyA, ie::KeySpace, ie::KeyLeft}));
    first.letGo(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    engine.update();
    EXPECT_TRUE(held(ie::KeyLeft)) << "the second pad still holds Left";
    // Takes away the last holder of Left and the only holder of Space in one step, while A stays
    // with the first pad.
    second.unplug();
    engine.update();
    EXPECT_TRUE(released(ie::KeyLeft));
    EXPECT_TRUE(released(ie::KeySpace));
    EXPECT_TRUE(held(ie::KeyA));
}

TEST_F(Gamepads, PadsAreIgnoredWhileTheWindowLacksTheKeyboardFocus) {
    VirtualPad pad;
    pad.hold(button(SDL_CONTROLLER_BUTTON_A));
    engine.update();
    EXPECT_TRUE(pressed(ie::KeyA));
    for (int loss : {ie::EventUnfocus, ie::EventHide}) {
        SCOPED_TRACE(loss);
        // The pad keeps holding A throughout, so the release seen below can only come from the
        // loss of focus.
        engine.applyEvent(loss, 0, 0, 0, 0);
        engine.update();
        EXPECT_TRUE(released(ie::KeyA));
        pad.hold(button(SDL_CONTROLLER_BUTTON_START));
        engine.update();
        EXPECT_EQ(keysDown(), Keys{}) << "a pad steered a window without the focus";
        engine.applyEvent(ie::EventFocus, 0, 0, 0, 0);
        engine.update();
        // Start went down while the focus was away, yet it counts now: what matters is what the
        // pad holds at the update, not when it was pressed.
        EXPECT_EQ(keysDown(), (Keys{ie::KeyA, ie::KeySpace}));
        // Start must be up before the second round, which presses it again without the focus. A
        // stays held, because that round expects its release first.
        pad.letGo(button(SDL_CONTROLLER_BUTTON_START));
    }
}

TEST_F(Gamepads, AnEngineStartsWithoutTheFocus) {
    ie::InputEngineCore fresh;
    // Shares the fixture's working pads, so the missing focus event is the one thing that can keep
    // A up.
    fresh.gamepads = &pads;
    VirtualPad pad;
    pad.hold(button(SDL_CONTROLLER_BUTTON_A));
    fresh.update();
    EXPECT_FALSE(fresh.keyDown(ie::KeyA));
}

TEST_F(Gamepads, WithoutAPadOnlyTheKeyboardCounts) {
    // A joystick that SDL cannot map as a pad, here a wheel, is no pad.
    VirtualPad wheel(SDL_JOYSTICK_TYPE_WHEEL);
    wheel.hold(button(SDL_CONTROLLER_BUTTON_A));
    wheel.hold(axis(SDL_CONTROLLER_AXIS_LEFTX, -32768));
    // Several snapshots, so that a wheel taken for a pad only after the first update would show
    // too.
    for (int frame = 0; frame < 3; ++frame) {
        engine.update();
        EXPECT_EQ(keysDown(), Keys{});
    }
    EXPECT_TRUE(pads.pads.empty());
    press(toolkitA);
    engine.update();
    EXPECT_TRUE(pressed(ie::KeyA));
    EXPECT_EQ(keysDown(), Keys{ie::KeyA});
}

TEST_F(Gamepads, StartsTheControllersAloneAndLeavesTheSignalsToTheGame) {
    EXPECT_TRUE(pads.started);
    // SDL_WasInit returns those of the asked subsystems that are running: the controllers must be,
    // while video, audio and haptics must give 0.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), Uint32(SDL_INIT_GAMECONTROLLER));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_HAPTIC), 0u);
#ifndef _WIN32
    // POSIX's signals; SDL takes none on Windows.
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action;
        // With a null new action, sigaction only reports the current handler and changes nothing.
        // SDL can install its own handlers for these two signals, which would take Ctrl+C away
        // from the program.
        sigaction(signal, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "SDL took signal " << signal;
    }
#endif
    // SDL_TRUE is the answer for a hint that was not set, so this passes only if the hint was
    // explicitly turned off. With labels in use, A and B would swap places on pads that print them
    // the other way round.
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, SDL_TRUE))
        << "buttons must be named by position";
}

// Takes the place of SDL's start function: it accepts the subsystem flags, sets an error text and
// returns -1 as SDL does on failure.
int failToStart(std::uint32_t) {
    SDL_SetError("no input devices here");
    return -1;
}

TEST_F(Gamepads, ASubsystemThatCannotStartLeavesTheKeyboardAloneSilently) {
    VirtualPad pad; // SDL is up for this fixture's pads, and a pad holds A
    pad.hold(button(SDL_CONTROLLER_BUTTON_A));
    // Capturing starts before the failing object exists and ends after its scope closes, so output
    // from its constructor, the updates and its destructor would be caught.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        ie::ZGamepadsSDL2 failing(failToStart);
        EXPECT_FALSE(failing.started);
        ie::InputEngineCore keyboardOnly;
        keyboardOnly.gamepads = &failing;
        // With the focus given, the failed start is what keeps the pad's A out, and the keyboard's
        // Left must still arrive.
        keyboardOnly.applyEvent(ie::EventFocus, 0, 0, 0, 0);
        keyboardOnly.update();
        EXPECT_FALSE(keyboardOnly.keyDown(ie::KeyA));
        keyboardOnly.applyEvent(ie::EventKeyDown, 0, 0, 0, toolkitLeft);
        keyboardOnly.update();
        EXPECT_TRUE(keyboardOnly.keyTransition(ie::KeyLeft, false, true));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The failed start stopped nothing that the working pads need.
    engine.update();
    // By now the failing object has been destroyed. Had it shut down the subsystem it never
    // started, the fixture's pads could no longer report A.
    EXPECT_TRUE(pressed(ie::KeyA));
}

} // namespace
