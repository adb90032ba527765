#pragma once

#include "shell/GameHost.h"

#include <string>
#include <vector>

namespace ge {
class XGraphicEngine;
}
struct InputRecording;

// Draws one frame of a recorded run with a real graphics engine, as a window
// shows it but without the frame-rate text: the textures loaded and the
// loading screen drawn by the shells' own start-up (GameHost), then the
// run's frames played one after the other through the headless host, up to
// and including frame number frame (1 for the first). On return the frame is
// in the engine's frame buffer, ended but not yet shown, for the caller to
// read. Returns false with error set when the run is shorter than that.
bool drawRecordedFrame(const InputRecording& recording, int frame, ge::XGraphicEngine& graphics,
                       const GameHost::LoadTexture& loadTexture, std::string& error);

// Writes width x height pixels of 8-bit RGB, top row first, as a binary PPM.
// Returns false when the file cannot be written whole.
bool writePpm(const char* path, int width, int height, const std::vector<unsigned char>& rgb);
