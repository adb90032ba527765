#pragma once

// Creates a WebGL 1 context on the canvas that the CSS selector names (e.g.
// "#canvas") with the desktop window's properties: no alpha, depth or stencil
// buffer, no smoothing; makes it current and returns its handle. A browser
// without WebGL ends the program.
int createWebGLContext(const char* canvasSelector);
