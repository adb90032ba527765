/*
 * Turns a recording into its line-based text and back. Reading goes line by line: the header, then
 * the seed, then key lines whose counts are expanded into one HeldKeys per frame; the first fault
 * stops it with a message. Writing does the reverse and folds equal neighbouring frames into one
 * counted line.
 */
#include "tools/replay/InputRecording.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <ostream>

namespace {

const char* const formatHeader = "drenchwick-input 1";
const char* const keyLegend = "# keys: UP DOWN LEFT RIGHT A S SPACE (1 held), then frames in a row";

// A whole decimal number in [minimum, maximum], nothing else in the text.
bool parseNumber(const std::string& text, unsigned long minimum, unsigned long maximum,
                 unsigned long& number) {
    // Ten digits are enough for 4294967295; longer text is refused, leading zeros included. The
    // digit check below also keeps out signs and spaces, which strtoul would accept.
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    // strtoul never clears errno, so an older error would count against this number. Where
    // unsigned long has 32 bits, 9999999999 comes back as 4294967295, and the range test alone
    // would accept it as a seed.
    errno = 0;
    number = std::strtoul(text.c_str(), nullptr, 10);
    return errno == 0 && number >= minimum && number <= maximum;
}

// Position picks the key: in 0001000 the fourth character holds RIGHT. On failure keys may be
// partly set, so the caller must drop it.
bool parseKeys(const std::string& text, HeldKeys& keys) {
    if (text.size() != gameKeys.size())
        return false;
    for (std::size_t key = 0; key < gameKeys.size(); ++key) {
        if (text[key] != '0' && text[key] != '1')
            return false;
        keys.set(gameKeys[key], text[key] == '1');
    }
    return true;
}

std::string keysText(const HeldKeys& keys) {
    std::string text(gameKeys.size(), '0');
    for (std::size_t key = 0; key < gameKeys.size(); ++key)
        if (keys.isHeld(gameKeys[key]))
            text[key] = '1';
    return text;
}

bool fail(std::string& error, long lineNumber, const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
}

} // namespace

bool readRecording(std::istream& in, InputRecording& recording, std::string& error) {
    recording = InputRecording{};
    bool seedSeen = false;
    std::string line;
    long lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The header is tested before comments are skipped, so nothing may precede it, not even a
        // blank line.
        if (lineNumber == 1) {
            if (line != formatHeader)
                return fail(error, lineNumber, "expected \"" + std::string(formatHeader) + "\"");
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first space splits the line; a second one stays in rest and makes the number
        // invalid. Without a space, first is the whole line.
        const std::size_t space = line.find(' ');
        const std::string first = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (first == "seed") {
            unsigned long seed = 0;
            if (seedSeen || !recording.frames.empty())
                return fail(error, lineNumber, "the seed must come once, before the frames");
            if (!parseNumber(rest, 0, 4294967295ul, seed))
                return fail(error, lineNumber, "the seed is not a number in 0..4294967295");
            recording.seed = static_cast<unsigned>(seed);
            seedSeen = true;
            continue;
        }
        if (!seedSeen)
            return fail(error, lineNumber, "expected \"seed N\" before the frames");
        HeldKeys keys;
        if (!parseKeys(first, keys))
            return fail(error, lineNumber, "expected seven 0/1 characters, got \"" + first + "\"");
        unsigned long count = 1;
        if (space != std::string::npos && !parseNumber(rest, 1, maxRecordingFrames, count))
            return fail(error, lineNumber,
                        "the count is not a number in 1.." + std::to_string(maxRecordingFrames));
        // Checked before the insert, so a refused line adds nothing: 999990 frames and a count of
        // 20 stop here. Both terms are at most 1000000, so the sum fits a 32-bit long.
        const long framesSoFar = static_cast<long>(recording.frames.size());
        if (framesSoFar + static_cast<long>(count) > maxRecordingFrames)
            return fail(error, lineNumber,
                        "more than " + std::to_string(maxRecordingFrames) + " frames");
        recording.frames.insert(recording.frames.end(), count, keys);
    }
    if (lineNumber == 0)
        return fail(error, 1, "empty file");
    if (!seedSeen)
        return fail(error, lineNumber, "no \"seed N\" line");
    return true;
}

bool readRecordingFile(const char* path, InputRecording& recording, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = std::string("cannot open ") + path;
        return false;
    }
    if (readRecording(file, recording, error))
        return true;
    error = std::string(path) + ": " + error;
    return false;
}

void writeRecording(std::ostream& out, const InputRecording& recording, const std::string& note) {
    out << formatHeader << '\n';
    if (!note.empty())
        out << "# " << note << '\n';
    out << "seed " << recording.seed << '\n' << keyLegend << '\n';
    const std::size_t frameCount = recording.frames.size();
    for (std::size_t first = 0; first < frameCount;) {
        // end stops one past the run: frames A A B give "A 2" and then "B", as a missing count is
        // read as 1.
        std::size_t end = first + 1;
        while (end < frameCount && recording.frames[end] == recording.frames[first])
            ++end;
        out << keysText(recording.frames[first]);
        if (end - first > 1)
            out << ' ' << end - first;
        out << '\n';
        first = end;
    }
}
