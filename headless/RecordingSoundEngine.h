#pragma once

#include "sound/XSoundEngine.h"

#include <cstdio>
#include <string>
#include <vector>

// A sound engine that plays nothing and remembers every call, so that tests
// can check how the host services the music without an audio device. The
// music's state is the test's to set: -2 stands for a stream that ran out.
class RecordingSoundEngine final : public se::XSoundEngine {
public:
    // Every call in order, as a short tag: "update", "current", "music 1 0.8", ...
    std::vector<std::string> calls;
    // What currentMusic answers: -1 before any music, the track once started.
    int music = -1;

    // Records the call; the track becomes the current music.
    void playMusic(int index, float volume) override {
        calls.push_back("music " + std::to_string(index) + " " + formatVolume(volume));
        music = index;
    }
    // Records the call and answers music.
    int currentMusic() override {
        calls.push_back("current");
        return music;
    }
    // Records the call.
    void setMusicVolume(float volume) override {
        calls.push_back("music volume " + formatVolume(volume));
    }
    // Records the call; plays nothing, so there is no handle.
    se::XSound* playSound(int index, float volume, bool loop) override {
        calls.push_back("sound " + std::to_string(index) + " " + formatVolume(volume) +
                        (loop ? " loop" : ""));
        return nullptr;
    }
    // Records the call.
    void releaseSounds() override { calls.push_back("release"); }
    // Records the call.
    void updateAudio() override { calls.push_back("update"); }

private:
    // Volumes to one decimal place: the game's are 0.8, 0.5, ...
    static std::string formatVolume(float volume) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(volume));
        return text;
    }
};
