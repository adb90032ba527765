/*
 * Reads a tune line by line into instruments, drums and timed notes and hits. Lines between
 * 'pattern' or 'beat' and 'end' fill a named block whose steps count from its own start; 'play'
 * lines then copy such blocks, shifted in time, to the end of a lane. Names are looked up at once,
 * so a sound or pattern must stand above the line that uses it. The first mistake stops the
 * reading, and its message takes its place from the shared line counter. Last, the lanes' lengths
 * are compared and the loop's length is set.
 */
#include "tools/music/tuneParser.h"

#include "tools/music/noteNames.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace music {

namespace {

// A named block of steps, laid into the loop by "play" lines.
struct Pattern {
    // Decides how the lines up to 'end' are read; a beat has no notes and a pattern no hits.
    bool isBeat = false;
    // Length so far; while notes are read, also the step of the next token.
    int steps = 0;
    std::vector<Note> notes;
    std::vector<Hit> hits;
};

// What has been laid into the loop for one instrument or for the drums.
struct Lane {
    // Steps laid so far, which is where the lane's next pattern starts.
    int steps = 0;
    // Line of the lane's first 'play', 0 until there is one; finish() reports a wrong length
    // there.
    int firstLine = 0;
};

// Writes straight into the caller's tune and error, so both must outlive it. It serves a single
// parse(), as the line count, patterns and lanes are not reset.
class Parser {
public:
    Parser(Tune& tune, std::string& error) : tune(tune), error(error) {}

    bool parse(const std::string& source) {
        std::istringstream lines(source);
        std::string line;
        while (std::getline(lines, line)) {
            lineNumber++;
            std::vector<std::string> words = splitWords(line);
            if (words.empty())
                continue;
            if (!parseLine(words))
                return false;
        }
        if (openPattern != nullptr)
            return fail("the pattern '" + openPatternName + "' has no 'end'");
        return finish();
    }

private:
    Tune& tune;
    std::string& error;
    int lineNumber = 0;
    std::map<std::string, Pattern> patterns;
    // Set while a block is open, null otherwise. It points into patterns, and a std::map does not
    // move its elements when others are added.
    Pattern* openPattern = nullptr;
    std::string openPatternName;
    std::map<std::string, Lane> lanes; // by instrument name, "drums" for the drums

    // Words of a line up to a comment. A comment is a word that starts with
    // '#', so sharps such as "G#4" stay notes.
    static std::vector<std::string> splitWords(const std::string& line) {
        std::istringstream stream(line);
        std::vector<std::string> words;
        std::string word;
        while (stream >> word && word[0] != '#')
            words.push_back(word);
        return words;
    }

    // Returns false in every case, so a caller can report and give up in one return statement.
    bool fail(const std::string& message) {
        error = "line " + std::to_string(lineNumber) + ": " + message;
        return false;
    }

    bool parseLine(const std::vector<std::string>& words) {
        // Comes before the keywords because inside a block only 'end' is one; any other line holds
        // notes or drum strokes.
        if (openPattern != nullptr) {
            if (words[0] == "end") {
                openPattern = nullptr;
                return words.size() == 1 || fail("nothing may follow 'end'");
            }
            return openPattern->isBeat ? parseBeatLine(words) : parseNotesLine(words);
        }
        const std::string& keyword = words[0];
        // The lower bound of 1 matters: stepSample() divides by tempo times stepsPerBeat.
        if (keyword == "tempo")
            return parseWholeNumber(words, tune.tempo, 1, 1000);
        if (keyword == "steps_per_beat")
            return parseWholeNumber(words, tune.stepsPerBeat, 1, 16);
        if (keyword == "master") {
            if (words.size() != 2)
                return fail("'master' takes one number");
            return parseNumber(words[1], tune.master, 0.0, 10.0);
        }
        if (keyword == "instrument")
            return parseInstrument(words);
        if (keyword == "drum")
            return parseDrum(words);
        if (keyword == "pattern" || keyword == "beat")
            return openNewPattern(words, keyword == "beat");
        if (keyword == "play")
            return parsePlay(words);
        return fail("unknown word '" + keyword + "'");
    }

    bool parseWholeNumber(const std::vector<std::string>& words, int& value, int low, int high) {
        if (words.size() != 2)
            return fail("'" + words[0] + "' takes one whole number");
        char* end = nullptr;
        // A number too big for long comes back as the type's limit and so fails the range check;
        // *end catches trailing text, as in "120bpm".
        long number = std::strtol(words[1].c_str(), &end, 10);
        if (*end != '\0' || number < low || number > high)
            return fail("'" + words[0] + "' must be a whole number from " + std::to_string(low) +
                        " to " + std::to_string(high));
        value = static_cast<int>(number);
        return true;
    }

    bool parseNumber(const std::string& text, double& value, double low, double high) {
        char* end = nullptr;
        double number = std::strtod(text.c_str(), &end);
        // strtod turns an empty text into 0 and leaves end on the terminator, so "volume=" needs
        // its own test.
        if (text.empty() || *end != '\0')
            return fail("'" + text + "' is not a number");
        if (number < low || number > high) {
            std::ostringstream range;
            range << "'" << text << "' is outside " << low << " .. " << high;
            return fail(range.str());
        }
        value = number;
        return true;
    }

    // A number that a "key=value" word may set, with its allowed range.
    struct Setting {
        // Points to a field of the sound being built, which has to live as long as the table.
        double* value;
        double low;
        double high;
    };

    // Splits "key=value" and sets the setting named key in the table.
    bool parseSetting(const std::string& word, const std::map<std::string, Setting>& settings) {
        // Splits at the first '=', so a second one ends up in the number's text and is refused
        // there. When a key is given twice, the later value stays.
        size_t equals = word.find('=');
        if (equals == std::string::npos)
            return fail("expected key=value, found '" + word + "'");
        auto setting = settings.find(word.substr(0, equals));
        if (setting == settings.end())
            return fail("unknown setting '" + word.substr(0, equals) + "'");
        const Setting& s = setting->second;
        return parseNumber(word.substr(equals + 1), *s.value, s.low, s.high);
    }

    // Instruments and drums share one set of names. 'drums' is reserved because parsePlay() uses
    // it to tell the drum lane from an instrument.
    bool isNameFree(const std::string& name) {
        for (const Instrument& instrument : tune.instruments)
            if (instrument.name == name)
                return fail("'" + name + "' is defined twice");
        for (const Drum& drum : tune.drums)
            if (drum.name == name)
                return fail("'" + name + "' is defined twice");
        if (name == "drums")
            return fail("'drums' names the drum lane and cannot name a sound");
        return true;
    }

    // Fills a local instrument and appends it only after every setting was accepted. Settings left
    // out keep the values a new Instrument starts with.
    bool parseInstrument(const std::vector<std::string>& words) {
        if (words.size() < 3)
            return fail("'instrument' takes a name, a wave (pulse or triangle) and settings");
        if (!isNameFree(words[1]))
            return false;
        Instrument instrument;
        instrument.name = words[1];
        if (words[2] == "pulse")
            instrument.waveform = Waveform::pulse;
        else if (words[2] == "triangle")
            instrument.waveform = Waveform::triangle;
        else
            return fail("unknown wave '" + words[2] + "' (pulse or triangle)");
        // The limits also protect the synthesiser's arithmetic: a decay of 0 would divide by zero
        // in fadeFactor(), and a pan beyond 1 would take the root of a negative number in
        // mixVoice(). At 20 Hz the vibrato phase moves 20 / 44100 a sample, so subtracting 1 once
        // is enough to wrap it.
        const std::map<std::string, Setting> settings = {
            {"duty", {&instrument.duty, 0.05, 0.95}},
            {"volume", {&instrument.volume, 0.0, 4.0}},
            {"pan", {&instrument.pan, -1.0, 1.0}},
            {"attack", {&instrument.attack, 0.001, 2.0}},
            {"decay", {&instrument.decay, 0.001, 10.0}},
            {"sustain", {&instrument.sustain, 0.0, 1.0}},
            {"release", {&instrument.release, 0.001, 2.0}},
            {"lowpass", {&instrument.lowpass, 100.0, 20000.0}},
            {"vibrato_depth", {&instrument.vibratoDepth, 0.0, 2.0}},
            {"vibrato_rate", {&instrument.vibratoRate, 0.1, 20.0}},
            {"vibrato_delay", {&instrument.vibratoDelay, 0.0, 10.0}},
        };
        for (size_t i = 3; i < words.size(); i++)
            if (!parseSetting(words[i], settings))
                return false;
        tune.instruments.push_back(instrument);
        return true;
    }

    // Works like parseInstrument() but has no wave word, so the settings begin one word earlier. A
    // drum's index in tune.drums is what hits store, so the list may grow but must not be
    // reordered.
    bool parseDrum(const std::vector<std::string>& words) {
        if (words.size() < 2)
            return fail("'drum' takes a name and settings");
        if (!isNameFree(words[1]))
            return false;
        Drum drum;
        drum.name = words[1];
        const std::map<std::string, Setting> settings = {
            {"volume", {&drum.volume, 0.0, 4.0}},
            {"pan", {&drum.pan, -1.0, 1.0}},
            {"tone", {&drum.toneLevel, 0.0, 1.0}},
            {"tone_start", {&drum.toneStart, 10.0, 10000.0}},
            {"tone_end", {&drum.toneEnd, 10.0, 10000.0}},
            {"tone_sweep", {&drum.toneSweep, 0.001, 2.0}},
            {"tone_decay", {&drum.toneDecay, 0.001, 2.0}},
            {"noise", {&drum.noiseLevel, 0.0, 1.0}},
            {"noise_decay", {&drum.noiseDecay, 0.001, 2.0}},
            {"noise_lowpass", {&drum.noiseLowpass, 100.0, 20000.0}},
            {"noise_highpass", {&drum.noiseHighpass, 10.0, 20000.0}},
            {"length", {&drum.length, 0.01, 4.0}},
        };
        for (size_t i = 2; i < words.size(); i++)
            if (!parseSetting(words[i], settings))
                return false;
        tune.drums.push_back(drum);
        return true;
    }

    bool openNewPattern(const std::vector<std::string>& words, bool isBeat) {
        if (words.size() != 2)
            return fail("'" + words[0] + "' takes one name");
        // Patterns and beats share one map, separate from the sounds, so a pattern may have the
        // same name as an instrument.
        if (patterns.count(words[1]) != 0)
            return fail("the pattern '" + words[1] + "' is defined twice");
        openPatternName = words[1];
        openPattern = &patterns[openPatternName];
        openPattern->isBeat = isBeat;
        return true;
    }

    // One token a step: a note name starts a note, "-" holds the note before,
    // "." is silence; "|" only marks bars for the reader.
    bool parseNotesLine(const std::vector<std::string>& words) {
        // Lines of a block follow one another, so a line may begin with '-' to hold the previous
        // line's note. "A4 - . E4" gives A4 at step 0 for 2 steps, E4 at step 3 for 1, and a
        // length of 4.
        Pattern& pattern = *openPattern;
        for (const std::string& word : words) {
            if (word == "|")
                continue;
            if (word == "-") {
                // Only a note that ends exactly at the current step can grow. After "A4 ." the
                // note ends at 1 while steps is 2, so '-' is refused; it is also refused as a
                // block's first token, so no note is held across patterns.
                bool holdsNote =
                    !pattern.notes.empty() &&
                    pattern.notes.back().step + pattern.notes.back().steps == pattern.steps;
                if (!holdsNote)
                    return fail("'-' must follow a note or another '-'");
                pattern.notes.back().steps++;
            } else if (word != ".") {
                int key = keyOfNoteName(word);
                if (key < 0)
                    return fail("'" + word + "' is no note (write A4, C#5, Eb3, '-' or '.')");
                pattern.notes.push_back(Note{pattern.steps, 1, key});
            }
            pattern.steps++;
        }
        return true;
    }

    // "drumname tokens": "X" accent, "x" normal, "o" soft, "." nothing.
    bool parseBeatLine(const std::vector<std::string>& words) {
        Pattern& pattern = *openPattern;
        int drum = findDrum(words[0]);
        if (drum < 0)
            return fail("unknown drum '" + words[0] + "'");
        // Each line of a beat starts again at step 0, so its drums sound together, whereas notes
        // lines run on.
        int step = 0;
        for (size_t i = 1; i < words.size(); i++) {
            const std::string& word = words[i];
            if (word == "|")
                continue;
            if (word == "X" || word == "x" || word == "o")
                pattern.hits.push_back(Hit{step, drum,
                                           word == "X"   ? 1.0
                                           : word == "x" ? 0.7
                                                         : 0.4});
            else if (word != ".")
                return fail("'" + word + "' is no drum stroke (write X, x, o or '.')");
            step++;
        }
        // A pattern length of 0 means that no drum line has been read yet, so a line without steps
        // must not get as far as setting it.
        if (step == 0)
            return fail("the drum '" + words[0] + "' has no steps");
        if (pattern.steps != 0 && pattern.steps != step)
            return fail("the drum '" + words[0] + "' has " + std::to_string(step) +
                        " steps where the lines above have " + std::to_string(pattern.steps));
        pattern.steps = step;
        return true;
    }

    int findDrum(const std::string& name) const {
        for (size_t i = 0; i < tune.drums.size(); i++)
            if (tune.drums[i].name == name)
                return static_cast<int>(i);
        return -1;
    }

    int findInstrument(const std::string& name) const {
        for (size_t i = 0; i < tune.instruments.size(); i++)
            if (tune.instruments[i].name == name)
                return static_cast<int>(i);
        return -1;
    }

    // "play lane: pattern pattern*count ..." appends patterns to the lane's part.
    bool parsePlay(const std::vector<std::string>& words) {
        std::vector<std::string> items(words.begin() + 1, words.end());
        // Takes both "lead: a b" and "lead : a b"; either way items becomes the name followed by
        // the patterns. The size test stops a lone ':' from passing as an empty name.
        if (!items.empty() && items[0].size() > 1 && items[0].back() == ':') {
            items[0].pop_back();
        } else if (items.size() < 2 || items[1] != ":") {
            return fail("write 'play NAME: PATTERN ...'");
        } else {
            items.erase(items.begin() + 1);
        }
        const std::string laneName = items[0];
        bool isDrums = laneName == "drums";
        int instrument = isDrums ? -1 : findInstrument(laneName);
        if (!isDrums && instrument < 0)
            return fail("unknown instrument '" + laneName + "'");
        Lane& lane = lanes[laneName];
        if (lane.firstLine == 0)
            lane.firstLine = lineNumber;
        // Valid for this line only, since a later partOf() may append to tune.parts and move its
        // elements. It is null for the drums and is not used there, because a beat has no notes.
        Part* part = isDrums ? nullptr : &partOf(instrument);
        for (size_t i = 1; i < items.size(); i++) {
            std::string name = items[i];
            long count = 1;
            size_t star = name.find('*');
            if (star != std::string::npos) {
                char* end = nullptr;
                // "verse*2" gives a count of 2 and leaves "verse" as the name. With nothing after
                // the '*', strtol returns 0, which the range test refuses.
                count = std::strtol(name.c_str() + star + 1, &end, 10);
                if (*end != '\0' || count < 1 || count > 1000)
                    return fail("'" + name + "' needs a count from 1 to 1000 after '*'");
                name.resize(star);
            }
            auto found = patterns.find(name);
            if (found == patterns.end())
                return fail("unknown pattern '" + name + "'");
            const Pattern& pattern = found->second;
            if (pattern.isBeat != isDrums)
                return fail(isDrums ? "the drums play beats, and '" + name + "' is a pattern"
                                    : "'" + laneName + "' plays patterns, and '" + name +
                                          "' is a beat");
            // Notes and hits are copied before shifting, so the stored pattern can be played
            // again. On an empty lane, "a*2" with a 16-step pattern lays copies at steps 0 and 16
            // and leaves lane.steps at 32, rests included.
            for (long repeat = 0; repeat < count; repeat++) {
                for (Note note : pattern.notes) {
                    note.step += lane.steps;
                    part->notes.push_back(note);
                }
                for (Hit hit : pattern.hits) {
                    hit.step += lane.steps;
                    tune.hits.push_back(hit);
                }
                lane.steps += pattern.steps;
            }
        }
        return true;
    }

    // Keeps one Part per instrument, added at its first 'play', so that further 'play' lines
    // extend it.
    Part& partOf(int instrument) {
        for (Part& part : tune.parts)
            if (part.instrument == instrument)
                return part;
        tune.parts.push_back(Part{instrument, {}});
        return tune.parts.back();
    }

    // Every lane must be exactly as long as the loop, or the voices drift apart when it repeats.
    bool finish() {
        if (lanes.empty())
            return fail("nothing is played: add 'play' lines");
        const std::pair<const std::string, Lane>* longest = &*lanes.begin();
        for (const auto& lane : lanes)
            if (lane.second.steps > longest->second.steps)
                longest = &lane;
        for (const auto& lane : lanes) {
            if (lane.second.steps != longest->second.steps) {
                // Reading is over, so the counter can be turned back to the shorter lane's first
                // 'play'. If "lead" has 32 steps and "drums" 16, the message names "drums" and its
                // line.
                lineNumber = lane.second.firstLine;
                return fail("'" + lane.first + "' plays " + std::to_string(lane.second.steps) +
                            " steps, but '" + longest->first + "' plays " +
                            std::to_string(longest->second.steps));
            }
        }
        tune.steps = longest->second.steps;
        // Lanes can agree on 0 when their patterns are empty or their 'play' lines list none.
        if (tune.steps == 0)
            return fail("the loop has no steps");
        return true;
    }
};

} // namespace

bool parseTune(const std::string& source, Tune& tune, std::string& error) {
    // The parser appends to the lists, so anything left from an earlier tune would be mixed into
    // this one.
    tune = Tune();
    error.clear();
    Parser parser(tune, error);
    return parser.parse(source);
}

} // namespace music
