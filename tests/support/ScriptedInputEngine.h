#pragma once

#include "input/XInputEngine.h"

#include <initializer_list>
#include <set>
#include <vector>

// An input engine that plays a table of snapshots: each update() moves to the
// next row (the set of keys held in that frame); after the last row every key
// is up. Tests can also set the held keys directly with hold()/releaseAll().
class ScriptedInputEngine : public ie::XInputEngine {
public:
    using Keys = std::set<int>;

    ScriptedInputEngine() = default;
    explicit ScriptedInputEngine(std::vector<Keys> script) : script(std::move(script)) {}

    // Appends a row of held keys to the script.
    void addFrame(Keys keys) { script.push_back(std::move(keys)); }
    // Appends the same row count times.
    void addFrames(int count, const Keys& keys) {
        for (int i = 0; i < count; ++i)
            script.push_back(keys);
    }
    // Takes a snapshot with exactly these keys held, bypassing the script.
    void step(Keys keys) {
        previous = current;
        current = std::move(keys);
    }

    void update() override {
        previous = current;
        current = next < script.size() ? script[next] : Keys{};
        ++next;
    }
    bool keyTransition(int key, bool wasDown, bool isDown) override {
        return key >= 0 && key <= 255 && keyWasDown(key) == wasDown && keyDown(key) == isDown;
    }
    bool keyWasDown(int key) override { return previous.count(key) > 0; }
    bool keyDown(int key) override { return current.count(key) > 0; }
    int mouseX() override { return 0; }
    int mouseY() override { return 0; }
    bool buttonTransition(int, bool wasDown, bool isDown) override { return !wasDown && !isDown; }
    bool buttonWasDown(int) override { return false; }
    bool buttonDown(int) override { return false; }

    Keys previous;
    Keys current;
    std::vector<Keys> script;
    std::size_t next = 0;
};
