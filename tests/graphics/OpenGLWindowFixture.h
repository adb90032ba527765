#pragma once

// A fixture for tests of the OpenGL engine in a real window (run under Xvfb):
// one window per test suite, a fresh engine per test in a temporary folder,
// and images written as bitmaps and loaded into slots.
#include "fixtures/bitmapFiles.h"
#include "graphics/ZGraphicEngineOpenGL.h"
#include "tests/support/TemporaryDirectory.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>
#include <chrono>
#include <memory>
#include <string>

const int windowWidth = 640;
const int windowHeight = 480;

// A window that only remembers that it has been drawn, i.e. its context exists.
class ProbeWindow : public Fl_Gl_Window {
public:
    ProbeWindow() : Fl_Gl_Window(0, 0, windowWidth, windowHeight, "graphics test") {}
    bool drawn = false;
    void draw() override { drawn = true; }
};

class InOpenGLWindow : public InTemporaryDirectory {
protected:
    static void SetUpTestSuite() {
        window = new ProbeWindow();
        window->show();
        // Poll until the window's context has been created by its first draw.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!window->drawn && std::chrono::steady_clock::now() < deadline)
            Fl::wait(0.1);
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    void SetUp() override {
        InTemporaryDirectory::SetUp();
        ASSERT_TRUE(window->drawn) << "the window was never drawn: no display?";
        window->make_current();
        glMatrixMode(GL_MODELVIEW);
        engine = std::make_unique<ge::ZGraphicEngineOpenGL>(windowWidth, windowHeight);
        openGLEngine = engine.get();
    }
    void TearDown() override {
        engine.reset();
        openGLEngine = nullptr;
        InTemporaryDirectory::TearDown();
    }

    // Loads a width x height image of the given pixels into the slot.
    void load(const char* alphaMode, int slot, int width, int height, const PixelColour& colour) {
        const std::string path = "image" + std::to_string(slot) + ".bmp";
        writeFile(path, makeBitmap({width, height}, colour));
        loadTexture(alphaMode, slot, path.c_str());
    }

    static inline ProbeWindow* window = nullptr;
    std::unique_ptr<ge::ZGraphicEngineOpenGL> engine;
};
