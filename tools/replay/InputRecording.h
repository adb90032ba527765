#pragma once

#include "headless/HeldKeys.h"

#include <iosfwd>
#include <string>
#include <vector>

// A recorded run: the seed that the Game's generator gets after every construction of a
// Game, and the keys held in each frame, first frame first.
//
// The text form, one item a line:
//   drenchwick-input 1          the format and its version, always the first line
//   seed 1234                   decimal, 0..4294967295, before the first frame
//   0001000 120                 UP DOWN LEFT RIGHT A S SPACE as 0 (up) or 1 (held),
//                               optionally followed by how many frames in a row
//                               (1 when missing)
// Blank lines and lines starting with '#' are comments.
struct InputRecording {
    unsigned seed = 0;
    std::vector<HeldKeys> frames; // only the game's seven keys are written
};

// The longest recording read (about four and a half hours of play): a bound on
// the memory that a damaged or hostile count can ask for.
constexpr long maxRecordingFrames = 1000000;

// Reads a recording in the text form. On failure returns false and describes
// the first fault, with its line number, in error.
bool readRecording(std::istream& in, InputRecording& recording, std::string& error);

// Reads the recording in the file at path, as readRecording; an error names the path.
bool readRecordingFile(const char* path, InputRecording& recording, std::string& error);

// Writes the recording in the text form, runs of equal frames as one line with
// a count; note (may be empty) goes into a comment line under the header.
void writeRecording(std::ostream& out, const InputRecording& recording, const std::string& note);
