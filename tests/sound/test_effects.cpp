// The engine's life cycle, the volume rule and the effect sounds, on OpenAL
// Soft's null backend.

#include "fixtures/soundTestSupport.h"
#include "sound/ZSoundOpenAL.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using se::ZSoundEngineOpenAL;
using se::ZSoundOpenAL;

namespace {

float sourceGain(ALuint source) {
    // No expected gain is negative, so a query that writes nothing cannot pass for a correct
    // answer.
    ALfloat gain = -1.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    return gain;
}

// The cast relies on the engine's sounds being ZSoundOpenAL objects. The sound must still be live,
// so tests that look at a source after its sound is reaped save the id first.
ALuint sourceOf(se::XSound* sound) {
    return static_cast<ZSoundOpenAL*>(sound)->sourceId;
}

class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine = std::make_unique<ZSoundEngineOpenAL>(); }

    // A second of silence in effect slot `slot`, so that a looping sound of it
    // keeps playing until it is stopped. The engine deletes it at destruction.
    void fillEffectSlot(int slot) {
        std::vector<short> silence(44100, 0);
        alGenBuffers(1, &engine->effectBuffers[slot]);
        alBufferData(engine->effectBuffers[slot], AL_FORMAT_MONO16, silence.data(),
                     static_cast<ALsizei>(silence.size() * sizeof(short)), 44100);
        ASSERT_EQ(alGetError(), AL_NO_ERROR);
    }

    // A new engine for each test means that no live sounds or one-shot marks carry over.
    std::unique_ptr<ZSoundEngineOpenAL> engine;
};

} // namespace

// The gain is 2 * volume - 1, but never below 0: 0.8 gives 0.6, 0.5 gives 0, and -1 gives 0
// instead of -3. Nothing limits it from above, so 1.5 gives 2.
TEST(VolumeToGain, IsTwiceTheVolumeAboveOneHalfAndUnlimited) {
    const struct {
        float volume;
        float gain;
    } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {0.8f, 0.6f},
                 {1.0f, 1.0f},  {1.5f, 2.0f}, {0.75f, 0.5f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(se::volumeToGain(c.volume), c.gain) << "volume " << c.volume;
    }
}

TEST(SoundEngineLifeCycle, LogsTwoLinesWhenMadeAndTwoWhenDestroyed) {
    OutputCapture creation;
    auto engine = std::make_unique<ZSoundEngineOpenAL>();
    // Ends the capture before the checks, because a failed check would otherwise print its message
    // into the captured text.
    creation.finish();
    EXPECT_EQ(creation.out, "SE.message: Start creating Sound Engine\n"
                            "SE.message: Sound Engine is created!\n");
    // -1 means that no track was started; the stream tests see -2 once a track has ended.
    EXPECT_EQ(engine->currentMusic(), -1);
    EXPECT_NE(engine->device, nullptr);
    EXPECT_NE(engine->musicSource, 0u);
    // The tests' own al calls act on the current context, so they reach this engine only while its
    // context is the current one.
    EXPECT_EQ(alcGetCurrentContext(), engine->context);

    OutputCapture destruction;
    engine.reset();
    destruction.finish();
    EXPECT_EQ(destruction.out, "SE.message: Killing Sound Engine...\n"
                               "SE.message: Sound Engine is destroyed!\n");
}

TEST_F(SoundEngineTest, GainsFollowTheVolumeRuleAndOnlyTheHandleClamps) {
    const struct {
        const char* what;
        float volume;
        float gain;
    } musicCases[] = {
        {"music", 0.5f, 0.0f}, {"music", 0.8f, 0.6f}, {"music", 1.0f, 1.0f}, {"music", 1.5f, 2.0f}};
    for (const auto& c : musicCases) {
        engine->setMusicVolume(c.volume);
        EXPECT_FLOAT_EQ(sourceGain(engine->musicSource), c.gain) << c.what << " " << c.volume;
    }

    // Slot 0 has no buffer, so this sound is silent, but no updateAudio runs in this test and the
    // handle stays valid.
    se::XSound* sound = engine->playSound(0, 1.5f, true);
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sourceGain(sourceOf(sound)), 2.0f) << "playSound does not clamp";
    const struct {
        float volume;
        // Only the 1.5 case shows the clamp: the volume becomes 1 and the gain 1, where the plain
        // rule gives 2. For -1 both ways end at 0.
        float gain;
    } handleCases[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.8f, 0.6f}, {0.5f, 0.0f}};
    for (const auto& c : handleCases) {
        sound->setVolume(c.volume);
        EXPECT_FLOAT_EQ(sourceGain(sourceOf(sound)), c.gain) << "setVolume " << c.volume;
    }
}

TEST_F(SoundEngineTest, OneShotOfASlotStartsOncePerUpdate) {
    se::XSound* first = engine->playSound(7, 1.0f, false);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(engine->playSound(7, 1.0f, false), nullptr);
    EXPECT_NE(engine->playSound(8, 1.0f, false), nullptr) << "another slot is not refused";
    // The refused call added nothing: only the first sound of slot 7 and that of slot 8 are live.
    EXPECT_EQ(engine->liveSounds.size(), 2u);

    engine->updateAudio();
    // The update lifted the refusal, and this start sets it again, so the next call in the same
    // interval gets nullptr.
    EXPECT_NE(engine->playSound(7, 1.0f, false), nullptr);
    EXPECT_EQ(engine->playSound(7, 1.0f, false), nullptr);

    engine->releaseSounds();
    EXPECT_TRUE(engine->liveSounds.empty());
    // No updateAudio lies between the last refusal and this call, so it is releaseSounds itself
    // that lifts it.
    EXPECT_NE(engine->playSound(7, 1.0f, false), nullptr) << "releaseSounds forgets one-shots";
}

// The one-shot limit is per update and does not depend on whether the earlier sound has finished.
// The slot needs real audio here, since a sound without a buffer would be reaped by the update.
TEST_F(SoundEngineTest, OneShotStartsAgainAfterUpdateWhileTheFirstStillPlays) {
    fillEffectSlot(2);
    se::XSound* first = engine->playSound(2, 1.0f, false);
    ASSERT_NE(first, nullptr);
    engine->updateAudio();
    ASSERT_EQ(sourceState(sourceOf(first)), AL_PLAYING);
    se::XSound* second = engine->playSound(2, 1.0f, false);
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
}

// No update runs between the three calls, so a one-shot would be refused from the second on. Each
// looping sound gets a source of its own, even from a slot without a buffer.
TEST_F(SoundEngineTest, LoopingSoundsAreNeverRefused) {
    std::vector<se::XSound*> sounds;
    for (int i = 0; i < 3; ++i) {
        sounds.push_back(engine->playSound(4, 1.0f, true));
        ASSERT_NE(sounds.back(), nullptr);
    }
    EXPECT_EQ(engine->liveSounds.size(), 3u);
    EXPECT_NE(sourceOf(sounds[0]), sourceOf(sounds[1]));
    EXPECT_NE(sourceOf(sounds[1]), sourceOf(sounds[2]));
}

TEST_F(SoundEngineTest, UpdateReapsStoppedSoundsAndKeepsPlayingOnes) {
    fillEffectSlot(1);
    se::XSound* looping = engine->playSound(1, 1.0f, true);
    // Slot 0 has no buffer: its source stops at once.
    se::XSound* empty = engine->playSound(0, 1.0f, false);
    ASSERT_NE(looping, nullptr);
    ASSERT_NE(empty, nullptr);
    // Saved now, because the update below reaps the sound and its handle must not be used
    // afterwards.
    const ALuint emptySource = sourceOf(empty);

    engine->updateAudio();
    EXPECT_EQ(engine->liveSounds, (std::set<se::XSound*>{looping}));
    EXPECT_FALSE(alIsSource(emptySource)) << "a reaped sound deletes its source";

    const ALuint loopingSource = sourceOf(looping);
    // stop() only halts the source; the sound leaves liveSounds and its source is deleted at the
    // next update.
    looping->stop();
    engine->updateAudio();
    EXPECT_TRUE(engine->liveSounds.empty());
    EXPECT_FALSE(alIsSource(loopingSource));
}

// Destroys an engine with two looping sounds sharing one buffer and a one-shot without any. OpenAL
// refuses to delete a buffer that is still attached to a source, so sounds have to go before
// buffers. The exact comparison fails on any further line on standard output.
TEST(SoundEngineDestruction, WithSoundsLiveLogsExactlyTwoLines) {
    auto engine = std::make_unique<ZSoundEngineOpenAL>();
    // 4410 samples at 44100 Hz last only 0.1 s, which is enough because the sounds loop and still
    // play when the engine is destroyed.
    std::vector<short> silence(4410, 0);
    alGenBuffers(1, &engine->effectBuffers[3]);
    alBufferData(engine->effectBuffers[3], AL_FORMAT_MONO16, silence.data(),
                 static_cast<ALsizei>(silence.size() * sizeof(short)), 44100);
    engine->playSound(3, 1.0f, true);
    engine->playSound(3, 1.0f, true);
    engine->playSound(5, 1.0f, false);

    OutputCapture destruction;
    engine.reset();
    destruction.finish();
    EXPECT_EQ(destruction.out, "SE.message: Killing Sound Engine...\n"
                               "SE.message: Sound Engine is destroyed!\n");
}
