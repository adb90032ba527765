#pragma once

// Creates a WebGL 1 context on the canvas that the CSS selector names (e.g.
// "#canvas") with the desktop window's properties: no alpha, depth or stencil
// buffer, no smoothing; makes it current and returns its handle. A browser
// without WebGL ends the program.
int createWebGLContext(const char* canvasSelector);

// Destroys the context that createWebGLContext made on the canvas that the
// selector names and takes off the canvas what Emscripten put there to make
// it, so that the page can start the program again on the same canvas (which
// hands the same WebGL context out again) with nothing of this run left on it.
void destroyWebGLContext(int context, const char* canvasSelector);
