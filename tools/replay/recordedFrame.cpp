/*
 * Replays a recording from its first frame up to the wanted one, since that frame's state depends
 * on those before it, and leaves the picture in the caller's engine. A separate writer stores
 * pixels as a PPM.
 */
#include "tools/replay/recordedFrame.h"

#include "game/engines.h"
#include "headless/HeadlessHost.h"
#include "headless/ScriptedInputEngine.h"
#include "tools/replay/InputRecording.h"

#include <cstdio>

bool drawRecordedFrame(const InputRecording& recording, int frame, ge::XGraphicEngine& graphics,
                       const GameHost::LoadTexture& loadTexture, std::string& error) {
    // Testing for frame < 1 first keeps a negative number from turning into a huge size_t.
    if (frame < 1 || std::size_t(frame) > recording.frames.size()) {
        error = "the recording has " + std::to_string(recording.frames.size()) +
                " frames, no frame " + std::to_string(frame);
        return false;
    }
    // The shells' start-up wraps the engine in the playfield adapter and
    // publishes it; its input engine only takes the place of the platform's.
    ScriptedInputEngine noInput;
    GameHost startUp;
    startUp.startInputAndGraphics(noInput, graphics, loadTexture);
    HeadlessHost host(HeadlessHost::sameSeed(recording.seed), *graphicEngine);
    for (int played = 0; played < frame; ++played)
        host.playFrame(recording.frames[std::size_t(played)]);
    return true;
}

bool writePpm(const char* path, int width, int height, const std::vector<unsigned char>& rgb) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
    // fclose stands first so that the file is closed even after a short write; it also reports
    // errors from the final flush.
    return std::fclose(file) == 0 && written;
}
