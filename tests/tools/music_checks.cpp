// Checks of the music tool and of the music it made: the tune language, the
// synthesiser's loop, and the committed sfx/music.mp3 (reproducible, levels, seam).

#include "tests/tools/captureComparison.h"
#include "tools/music/noteNames.h"
#include "tools/music/synthesiser.h"
#include "tools/music/tuneParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace music;

// --- the tune language -----------------------------------------------------

TEST(NoteNames, GiveKeysAndEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        int key;
        double hertz;
    };
    // Keys count semitones with A4 at 69, and twelve of them double the frequency: A2 is 24 keys
    // lower, so 440 / 4 = 110. Sharps and flats of one pitch must meet, as C#5 and Db5 do. The
    // octave belongs to the letter, so Cb4 is the same key as B3 and not as B4.
    const Case cases[] = {
        {"A4", 69, 440.0},       {"A2", 45, 110.0},        {"A0", 21, 27.5},
        {"C4", 60, 261.625565},  {"C#5", 73, 554.365262},  {"Db5", 73, 554.365262},
        {"B3", 59, 246.941651},  {"Cb4", 59, 246.941651},  {"E2", 40, 82.406889},
        {"G#4", 68, 415.304698}, {"C8", 108, 4186.009045},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyOfNoteName(c.name), c.key);
        EXPECT_NEAR(frequencyOfKey(c.key), c.hertz, 1e-5);
    }
    // Each name breaks one rule: the letter, its case, a missing octave, an octave of two digits,
    // a doubled sign, a missing letter or text left over. The answer is -1, which is no key, so it
    // cannot be taken for a note.
    for (const char* notANote : {"H4", "a4", "A", "A#", "A10", "C##4", "#4", "-", "", "E4x"}) {
        SCOPED_TRACE(notANote);
        EXPECT_EQ(keyOfNoteName(notANote), -1);
    }
}

const char* const smallTune = R"(
tempo 150
steps_per_beat 4
instrument lead pulse duty=0.25 volume=0.5 release=0.02
drum kick tone=1
drum hat noise=1 # a comment
pattern tune        # two bars of four steps
  A4 - . C#5 | Eb3 - - -
end
beat pulse
  kick X . x .
  hat  . o . o
end
play lead: tune*2
play drums: pulse*4
)";

TEST(TuneParser, LaysPatternsOutInTheLoop) {
    // The pattern has 8 steps and is played twice, the beat has 4 and is played four times, so
    // both parts fill the same 16 steps. The bar line takes no step, and the '#' in C#5 must not
    // start a comment as the one after a blank does.
    Tune tune;
    std::string error;
    ASSERT_TRUE(parseTune(smallTune, tune, error)) << error;
    EXPECT_EQ(tune.tempo, 150);
    EXPECT_EQ(tune.steps, 16);
    ASSERT_EQ(tune.instruments.size(), 1u);
    EXPECT_DOUBLE_EQ(tune.instruments[0].duty, 0.25);
    EXPECT_DOUBLE_EQ(tune.instruments[0].release, 0.02);

    ASSERT_EQ(tune.parts.size(), 1u);
    const std::vector<Note>& notes = tune.parts[0].notes;
    // Step, length in steps, key. A '-' lengthens the note before it and a '.' is a rest, so "A4 -
    // ." is a note of 2 steps at 0, and C#5 starts at 3. The second playing repeats the three
    // notes 8 steps later.
    const Note expected[] = {{0, 2, 69}, {3, 1, 73},  {4, 4, 51},
                             {8, 2, 69}, {11, 1, 73}, {12, 4, 51}};
    // Ends the test if the count is wrong, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(notes.size(), 6u);
    for (size_t i = 0; i < notes.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notes[i].step, expected[i].step);
        EXPECT_EQ(notes[i].steps, expected[i].steps);
        EXPECT_EQ(notes[i].key, expected[i].key);
    }

    // Four strokes in each of four repeats. Within a repeat the hits are listed drum by drum and
    // not by time: hits[2] is the hat at step 1, after the kick at step 2. The strokes X, x and o
    // give strengths 1.0, 0.7 and 0.4, and the last hat falls at 12 + 3 = 15.
    ASSERT_EQ(tune.hits.size(), 16u);
    EXPECT_EQ(tune.hits[0].drum, 0);
    EXPECT_DOUBLE_EQ(tune.hits[0].strength, 1.0);
    EXPECT_EQ(tune.hits[1].step, 2);
    EXPECT_DOUBLE_EQ(tune.hits[1].strength, 0.7);
    EXPECT_EQ(tune.hits[2].drum, 1);
    EXPECT_EQ(tune.hits[2].step, 1);
    EXPECT_DOUBLE_EQ(tune.hits[2].strength, 0.4);
    EXPECT_EQ(tune.hits[15].step, 15);
}

TEST(TuneParser, ReportsEachMistakeWithItsLine) {
    const std::string head = "instrument lead pulse\ndrum kick\n"; // lines 1 and 2
    struct Case {
        std::string body;
        std::string error;
    };
    const Case cases[] = {
        {"pattern p\nA4 H4\nend\n", "line 4: 'H4' is no note"},
        {"pattern p\n- A4\nend\n", "line 4: '-' must follow a note"},
        {"pattern p\nA4 . -\nend\n", "line 4: '-' must follow a note"},
        {"pattern p\nA4\n", "the pattern 'p' has no 'end'"},
        {"beat b\nkick x .\nsnare x .\nend\n", "line 5: unknown drum 'snare'"},
        {"beat b\nkick x . x\nkick x\nend\n", "line 5: the drum 'kick' has 1 steps"},
        {"beat b\nkick x y\nend\n", "line 4: 'y' is no drum stroke"},
        {"pattern p\nA4 .\nend\nbeat b\nkick x . x .\nend\nplay lead: p\nplay drums: b\n",
         "line 9: 'lead' plays 2 steps, but 'drums' plays 4"},
        {"pattern p\nA4\nend\nplay lead: q\n", "line 6: unknown pattern 'q'"},
        {"beat b\nkick x\nend\nplay lead: b\n", "line 6: 'lead' plays patterns, and 'b' is a beat"},
        {"pattern p\nA4\nend\nplay drums: p\n", "the drums play beats, and 'p' is a pattern"},
        {"pattern p\nA4\nend\nplay bass: p\n", "line 6: unknown instrument 'bass'"},
        {"pattern p\nA4\nend\nplay lead p\n", "line 6: write 'play NAME: PATTERN ...'"},
        {"pattern p\nA4\nend\nplay lead: p*0\n", "needs a count from 1 to 1000"},
        {"instrument bass square\n", "line 3: unknown wave 'square'"},
        {"instrument bass pulse duty=1.5\n", "line 3: '1.5' is outside 0.05 .. 0.95"},
        {"instrument bass pulse loud=1\n", "line 3: unknown setting 'loud'"},
        {"instrument bass pulse volume=x\n", "line 3: 'x' is not a number"},
        {"instrument lead triangle\n", "line 3: 'lead' is defined twice"},
        {"drum drums\n", "'drums' names the drum lane"},
        {"tempo 0\n", "line 3: 'tempo' must be a whole number from 1 to 1000"},
        {"tempo fast\n", "line 3: 'tempo' must be a whole number"},
        {"louder\n", "line 3: unknown word 'louder'"},
        {"", "nothing is played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Tune tune;
        std::string error;
        EXPECT_FALSE(parseTune(head + c.body, tune, error));
        // The expected text may be just a part of the message, so some cases leave the line number
        // open.
        EXPECT_NE(error.find(c.error), std::string::npos) << "error was: " << error;
    }
}

// --- the synthesiser -------------------------------------------------------

double rmsOfRange(const std::vector<double>& samples, size_t from, size_t to) {
    // Covers the samples from "from" up to but not including "to". The range must not be empty,
    // since its length is the divisor.
    double sum = 0.0;
    for (size_t i = from; i < to; i++)
        sum += samples[i] * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// A note and a drum hit that would ring past the end of the loop must still be
// silent at its last sample, or the repeat clicks.
TEST(Synthesiser, SoundsRingingIntoTheLoopEndAreSilentAtTheSeam) {
    // The note is held over all eight steps with a release of 0.2 s, and the crash is struck on
    // the last step, which lasts only 0.1 s. Both would sound beyond the loop if nothing cut them
    // short.
    const char* source = R"(
tempo 150
instrument lead pulse duty=0.25 volume=0.5 sustain=1 release=0.2
drum crash noise=1 noise_decay=1 length=2
pattern held
  A4 - - - - - - -
end
beat last
  crash . . . . . . . X
end
play lead: held
play drums: last
)";
    Tune tune;
    std::string error;
    ASSERT_TRUE(parseTune(source, tune, error)) << error;
    StereoSound sound = renderTune(tune);

    // Eight sixteenths at 150 beats a minute: exactly 8 x 4410 samples.
    ASSERT_EQ(sound.left.size(), 8u * 4410u);
    size_t size = sound.left.size();
    // The second quarter of the loop serves as the reference. Only the held note sounds there,
    // since the crash starts at step 7, seven eighths of the way through.
    double middle = rmsOfRange(sound.left, size / 4, size / 2);
    // The limit at the end is relative to this value, so the note must be clearly audible for that
    // limit to mean anything.
    EXPECT_GT(middle, 0.1);
    for (const std::vector<double>* channel : {&sound.left, &sound.right}) {
        // The first sample must be near zero as well, because the repeat joins the last sample to
        // it.
        EXPECT_LT(std::fabs(channel->front()), 1e-3);
        // The last four samples may reach at most a hundredth of the reference, on both channels.
        for (size_t i = size - 4; i < size; i++)
            EXPECT_LT(std::fabs((*channel)[i]), middle * 0.01) << "sample " << i;
    }
}

// --- the committed music ---------------------------------------------------

using capture::Pcm;

// A file that cannot be opened gives an empty string, so callers check the size before they
// compare two files.
std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Reads a 16-bit PCM WAV; fails the test on anything else.
Pcm readWav(const std::string& path) {
    // After a failed read the structure comes back as readWav left it, with the failure recorded.
    // Tests that go on to index the samples assert the channel count first.
    Pcm pcm;
    std::string error;
    EXPECT_TRUE(capture::readWav(path, pcm, error)) << error;
    return pcm;
}

// Full scale is 0 dB and half of it about -6. Zero gives minus infinity, so a caller that may meet
// pure silence must set a floor first.
double decibels(double fullScaleFraction) {
    return 20.0 * std::log10(fullScaleFraction);
}

// Counts from an index into the interleaved samples, not from a frame. The samples are widened to
// int before abs, so -32768 becomes 32768 and gives exactly 1.0.
double peakOf(const std::vector<int16_t>& samples, size_t from = 0) {
    int peak = 0;
    for (size_t i = from; i < samples.size(); i++)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak / 32768.0;
}

// Single quotes keep blanks and dollar signs in a path from the shell. The text must not contain a
// single quote itself.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Renders and encodes in a folder of its own, so parallel runs never meet.
class CommittedMusic : public ::testing::Test {
protected:
    // Must stay above the two paths below, since members are initialised in the order of their
    // declaration and both are built from it.
    const std::string root = SOURCE_ROOT;
    const std::string tune = root + "/tools/music/tune.txt";
    const std::string committedMp3 = root + "/sfx/music.mp3";
    std::string folder;

    void SetUp() override {
        // A writable array and not a pointer to a literal, because mkdtemp replaces the X's in
        // place with the name it chose.
        char name[] = "/tmp/music_checks.XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    // gtest calls this also after an assertion has ended the test, so the rendered files do not
    // pile up in /tmp.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A failed ASSERT leaves only this helper and not the test that called it. Callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a file that was never
    // written. The same holds for encode and decode.
    void render(const std::string& wav) {
        std::string command = quoted(MUSIC_TOOL) + " " + quoted(tune) + " " + quoted(wav);
        ASSERT_EQ(std::system((command + " > /dev/null").c_str()), 0) << command;
    }
    void encode(const std::string& wav, const std::string& mp3) {
        std::string command = "sh " + quoted(root + "/tools/music/encode-music.sh") + " " +
                              quoted(wav) + " " + quoted(mp3);
        ASSERT_EQ(std::system(command.c_str()), 0) << command << " (is Debian's lame installed?)";
    }
    void decode(const std::string& mp3, const std::string& wav) {
        std::string command = "lame --silent --decode " + quoted(mp3) + " " + quoted(wav);
        ASSERT_EQ(std::system(command.c_str()), 0) << command << " (is Debian's lame installed?)";
    }
};

TEST_F(CommittedMusic, RenderIsDeterministicAndReencodesToTheCommittedMp3) {
    // The renders are compared first, because a comparison with the committed file means nothing
    // if the tool gives different bytes from run to run.
    const std::string first = folder + "/first.wav", second = folder + "/second.wav";
    ASSERT_NO_FATAL_FAILURE(render(first));
    ASSERT_NO_FATAL_FAILURE(render(second));
    std::string firstBytes = readBytes(first);
    // More than the 44 bytes of a plain WAV header, so two files that are empty or hold no sound
    // cannot pass as equal.
    ASSERT_GT(firstBytes.size(), 44u);
    ASSERT_TRUE(firstBytes == readBytes(second)) << "two renders of the tune differ";

    const std::string mp3 = folder + "/music.mp3";
    ASSERT_NO_FATAL_FAILURE(encode(first, mp3));
    std::string encoded = readBytes(mp3);
    ASSERT_GT(encoded.size(), 0u);
    EXPECT_TRUE(encoded == readBytes(committedMp3))
        << "sfx/music.mp3 is not what tools/music/tune.txt encodes to: run tools/make-music.sh "
           "(or lame's version changed)";
}

TEST_F(CommittedMusic, RenderedLoopHasNoStepAtTheSeamAndNoOffset) {
    const std::string wav = folder + "/music.wav";
    ASSERT_NO_FATAL_FAILURE(render(wav));
    Pcm pcm = readWav(wav);
    // The index arithmetic below relies on two interleaved channels.
    ASSERT_EQ(pcm.channels, 2);
    ASSERT_GT(pcm.samples.size(), 4u);
    const std::vector<int16_t>& s = pcm.samples;
    // The index of the left sample of the last frame, with the right one after it. For 4 frames
    // the size is 8 and these are 6 and 7.
    size_t last = s.size() - 2;
    // 32 units are about a thousandth of full scale. The difference is taken as int, so it cannot
    // overflow.
    EXPECT_LE(std::abs(s[last] - s[0]), 32) << "left channel jumps at the loop point";
    EXPECT_LE(std::abs(s[last + 1] - s[1]), 32) << "right channel jumps at the loop point";
    for (int channel = 0; channel < 2; channel++) {
        double sum = 0.0;
        // Starts at the channel's own index and steps over the other one. The mean may be at most
        // a thousandth of full scale, or about 32.8 units.
        for (size_t i = channel; i < s.size(); i += 2)
            sum += s[i];
        EXPECT_LT(std::fabs(sum / (s.size() / 2) / 32768.0), 1e-3)
            << "DC offset, channel " << channel;
    }
}

TEST_F(CommittedMusic, DecodedMusicHasTheFormatLengthAndLevelsOfTheGame) {
    const std::string wav = folder + "/decoded.wav";
    ASSERT_NO_FATAL_FAILURE(decode(committedMp3, wav));
    Pcm pcm = readWav(wav);
    EXPECT_EQ(pcm.rate, 44100);
    ASSERT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.bits, 16);

    // The samples of both channels are interleaved, so half their number is the number of frames.
    double seconds = static_cast<double>(pcm.samples.size()) / 2.0 / 44100.0;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 90.0);

    EXPECT_LT(decibels(peakOf(pcm.samples)), -1.0) << "too close to clipping";
    // The level is taken over both channels together. The limits of -20 and -14 dB stand for 0.1
    // and about 0.2 of full scale.
    double sum = 0.0;
    for (int16_t sample : pcm.samples)
        sum += static_cast<double>(sample) * sample;
    double rms = decibels(std::sqrt(sum / pcm.samples.size()) / 32768.0);
    EXPECT_GE(rms, -20.0);
    EXPECT_LE(rms, -14.0);

    // The game restarts the file when the decoder runs dry and cuts off what
    // was still queued (up to two buffers of 8192 frames): that part must be silent.
    size_t tail = 2 * 8192 * 2;
    // Without this a shorter file would make the subtraction below wrap around to a huge index.
    // The tail is 32768 samples, or 16384 frames, about 0.37 s.
    ASSERT_GT(pcm.samples.size(), tail);
    // The floor of 1e-9 keeps a perfectly silent tail out of the logarithm of zero and gives -180
    // dB. At -60 dB the largest sample allowed is 32, since 33 comes to -59.9.
    EXPECT_LT(decibels(std::max(peakOf(pcm.samples, pcm.samples.size() - tail), 1e-9)), -60.0)
        << "the end of the music is cut audibly when the game loops it";
}

// --- the capture of the game's sound against the music ---------------------

// Captures made from the decoded music as the wave output writes them: at the
// game's gain, with OpenAL Soft's dither, silence where the stream ran dry.
class CaptureOfMusic : public CommittedMusic {
protected:
    static constexpr int rate = 44100;
    // The factor by which the made captures are quieter than the music, and so the level that
    // compareCapture must find.
    static constexpr float gain = 0.6f;
    std::vector<float> music;
    // gtest builds a new fixture for each test, so each test starts from this value. Within a test
    // the noise runs on from one capture to the next.
    unsigned noiseState = 12345;

    void SetUp() override {
        // The base comes first because it creates the folder used below. If it fails, the wrapper
        // ends this SetUp too, and gtest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(CommittedMusic::SetUp());
        // The last test passes this same file to the program as the music, so the name must agree
        // in both places.
        const std::string wav = folder + "/decoded.wav";
        ASSERT_NO_FATAL_FAILURE(decode(committedMp3, wav));
        Pcm pcm = readWav(wav);
        ASSERT_EQ(pcm.rate, rate);
        music = capture::monoMix(pcm);
        // The cases take pieces up to 23 seconds in, and captureOf indexes the music without
        // checking, so the length is made certain here.
        ASSERT_GT(music.size(), static_cast<size_t>(30 * rate));
    }

    float nextNoise() { // -1 .. 1, the same every run
        // A linear congruential generator. The unsigned arithmetic wraps by definition, so the
        // sequence is the same on each run.
        noiseState = noiseState * 1103515245u + 12345u;
        // Takes bits 16 to 30, as the low bits of such a generator repeat after short cycles. They
        // give 0 to 32767, and 32767 / 16383.5 - 1 is exactly 1.
        return static_cast<float>((noiseState >> 16) & 0x7fff) / 16383.5f - 1.0f;
    }
    size_t frames(double seconds) const { return static_cast<size_t>(seconds * rate); }

    // A stretch of the capture: the music from..to (seconds; to < 0: its end),
    // silence, or noise as loud as the music.
    struct Part {
        // For silence and noise "from" is unused and "to" holds the length in seconds. For music
        // both are places in the music.
        enum Kind { Music, Silence, Noise } kind;
        double from, to;
    };
    static Part musicPart(double from, double to) { return {Part::Music, from, to}; }
    static Part silence(double seconds) { return {Part::Silence, 0, seconds}; }
    static Part noise(double seconds) { return {Part::Noise, 0, seconds}; }

    // Joins the parts without fades, so a piece starts and stops in the middle of the sound as it
    // does when a stream runs dry.
    std::vector<float> captureOf(const std::vector<Part>& parts) {
        std::vector<float> made;
        for (const Part& part : parts) {
            if (part.kind == Part::Music) {
                const size_t end = part.to < 0 ? music.size() : frames(part.to);
                // The end must not lie beyond the music. Rounding gives the whole sample values a
                // 16-bit file would hold.
                for (size_t i = frames(part.from); i < end; i++)
                    made.push_back(std::round(music[i] * gain + nextNoise()));
            } else {
                // Silence is rounded noise of -1, 0 or 1 and not plain zeros, so the comparison
                // has to find gaps by a low level and not by zeros. Foreign noise swings up to
                // 3000 either way.
                for (size_t i = 0; i < frames(part.to); i++)
                    made.push_back(part.kind == Part::Noise ? 3000.0f * nextNoise()
                                                            : std::round(nextNoise()));
            }
        }
        return made;
    }
};

TEST_F(CaptureOfMusic, MatchesTheMusicInOrderWithGapsOfSilenceCounted) {
    struct Case {
        const char* name;
        std::vector<Part> parts;
        int gaps;
        int loops;
        double addedSilence;
    };
    // Silence before the first piece is no gap and does not count as added: the first case has 0.3
    // s of it and expects none. The second adds 0.5 + 1.2 + 0.1 = 1.8 s. In the last one the 0.8 s
    // before the restart count as a gap, so there are two gaps and one loop, with 0.8 + 0.3 = 1.1
    // s added.
    const Case cases[] = {
        {"as it plays at full speed", {silence(0.3), musicPart(0, 6)}, 0, 0, 0.0},
        {"fed late three times",
         {silence(0.7), musicPart(0, 2), silence(0.5), musicPart(2, 3.5), silence(1.2),
          musicPart(3.5, 5), silence(0.1), musicPart(5, 7)},
         3,
         0,
         1.8},
        {"cut off far into the music",
         {silence(1.0), musicPart(0, 21), silence(0.4), musicPart(21, 23)},
         1,
         0,
         0.4},
        {"looped after its end", {silence(0.2), musicPart(0, -1), musicPart(0, 3)}, 0, 1, 0.0},
        {"looped late",
         {musicPart(0, -1), silence(0.8), musicPart(0, 2), silence(0.3), musicPart(2, 4)},
         2,
         1,
         1.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const capture::Comparison comparison =
            capture::compareCapture(captureOf(c.parts), music, rate);
        // Stops this test on a mismatch, so that the checks below look only at the pieces of a
        // successful comparison.
        ASSERT_TRUE(comparison.matches) << comparison.failure;
        EXPECT_EQ(comparison.gaps, c.gaps);
        EXPECT_EQ(comparison.loops, c.loops);
        EXPECT_NEAR(comparison.addedSilence, c.addedSilence, 0.05);
        EXPECT_NEAR(comparison.level, gain, 0.01);
        EXPECT_LT(comparison.pieces.front().musicAt, frames(0.05));
        // In the capture the pieces may touch but not overlap. In the music each must start where
        // the one before ended or later, give or take 0.05 s. After a loop the place in the music
        // goes back, so that second rule is left out for those cases.
        for (size_t i = 1; i < comparison.pieces.size(); i++) {
            const capture::Piece& before = comparison.pieces[i - 1];
            const capture::Piece& piece = comparison.pieces[i];
            EXPECT_GE(piece.at, before.at + before.length);
            if (c.loops == 0) {
                EXPECT_GE(piece.musicAt + frames(0.05), before.musicAt + before.length)
                    << "piece " << i;
            }
        }
    }
}

TEST_F(CaptureOfMusic, RefusesMusicOutOfOrderOrNotFromItsStartAndForeignSound) {
    struct Case {
        const char* name;
        std::vector<Part> parts;
        const char* failure;
    };
    // Going back in the music is refused unless its end was reached, which is what sets "a piece
    // played twice" apart from a loop. Foreign sound must be found with silence around it,
    // directly between two stretches of music, and as a tail of only 0.05 s. Noise at the very
    // beginning is reported as not being the music's start.
    const Case cases[] = {
        {"a piece out of order",
         {silence(0.5), musicPart(0, 2), silence(0.4), musicPart(3.5, 6), silence(0.4),
          musicPart(2, 3.5)},
         "out of order"},
        {"a piece played twice",
         {musicPart(0, 4), silence(0.5), musicPart(2.5, 4)},
         "out of order"},
        {"noise between two pieces",
         {silence(0.5), musicPart(0, 2), silence(0.4), noise(0.3), silence(0.4), musicPart(2, 4)},
         "matches no part of the music"},
        {"noise in place of music, with no silence around it",
         {musicPart(0, 2), noise(0.3), musicPart(2.3, 4)},
         "matches no part of the music"},
        {"noise after the music", {musicPart(0, 3), noise(0.05)}, "matches no part of the music"},
        {"the music not from its start",
         {silence(0.5), musicPart(4, 8)},
         "is not the music's start"},
        {"noise only", {silence(0.5), noise(2)}, "is not the music's start"},
        {"nothing", {silence(3)}, "the capture is silent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const capture::Comparison comparison =
            capture::compareCapture(captureOf(c.parts), music, rate);
        EXPECT_FALSE(comparison.matches);
        EXPECT_NE(comparison.failure.find(c.failure), std::string::npos) << comparison.failure;
    }
}

// The program the real-window tests run, on WAV files: the stereo capture is
// mixed down as the music is, whatever OpenAL Soft's panning of the channels.
TEST_F(CaptureOfMusic, ProgramReadsTheFilesAndSaysWhetherTheyMatch) {
    const std::string musicWav = folder + "/decoded.wav";
    // Writes the header by hand with the smallest set of chunks: 44 bytes, then the samples.
    auto writeStereo = [&](const std::string& path, const std::vector<float>& mono) {
        std::string data;
        for (float sample : mono) {
            // Both channels carry the mono mix, the left a little louder.
            for (float share : {1.2f, 0.8f}) {
                // The shares average to 1, so the program's mono mix gives back the samples up to
                // rounding. At a gain of 0.6 the louder channel stays below 0.72 of full scale
                // plus a little noise, so the value fits 16 bits.
                const auto value = static_cast<int16_t>(std::lround(sample * share));
                // WAV samples are stored low byte first.
                data += static_cast<char>(value & 0xff);
                data += static_cast<char>((value >> 8) & 0xff);
            }
        }
        auto word = [](uint32_t value, int size) {
            std::string bytes;
            for (int i = 0; i < size; i++)
                bytes += static_cast<char>((value >> (8 * i)) & 0xff);
            return bytes;
        };
        std::ofstream file(path, std::ios::binary);
        // The RIFF size is that of the file without its first 8 bytes, so 36 plus the data. A
        // frame is 2 channels of 2 bytes, hence the 4 for its size and rate * 4 bytes a second.
        file << "RIFF" << word(36 + static_cast<uint32_t>(data.size()), 4) << "WAVEfmt "
             << word(16, 4) << word(1, 2) << word(2, 2) << word(rate, 4) << word(rate * 4, 4)
             << word(4, 2) << word(16, 2) << "data" << word(static_cast<uint32_t>(data.size()), 4)
             << data;
    };
    // Catches only the standard output, where the program prints its result or the reason for a
    // mismatch. Each run overwrites the text of the last.
    auto run = [&](const std::string& capturePath, int& status) {
        const std::string command = quoted(COMPARE_CAPTURE) + " " + quoted(capturePath) + " " +
                                    quoted(musicWav) + " > " + quoted(folder + "/said.txt");
        status = std::system(command.c_str());
        std::string said = readBytes(folder + "/said.txt");
        return said;
    };

    int status = 0;
    writeStereo(folder + "/late.wav",
                captureOf({silence(0.4), musicPart(0, 2), silence(0.9), musicPart(2, 4)}));
    std::string said = run(folder + "/late.wav", status);
    EXPECT_EQ(status, 0) << said;
    // A search that may only match at position 0 tests how the line begins. The text stops after
    // "0.9", so added silence printed as 0.90 to 0.99 passes.
    EXPECT_EQ(said.rfind("pieces 2 gaps 1 added 0.9", 0), 0u) << said;
    // The level is printed with three decimals, so this accepts 0.600 to 0.609.
    EXPECT_NE(said.find(" level 0.60"), std::string::npos) << said;

    writeStereo(folder + "/swapped.wav", captureOf({musicPart(0, 2), silence(0.5), musicPart(4, 6),
                                                    silence(0.5), musicPart(2, 4)}));
    said = run(folder + "/swapped.wav", status);
    EXPECT_NE(status, 0);
    EXPECT_NE(said.find("out of order"), std::string::npos) << said;

    // A file that cannot be read is reported on the standard error, which is not caught, so only
    // the status is checked.
    said = run(folder + "/missing.wav", status);
    EXPECT_NE(status, 0);
}

} // namespace
