#include "web/webGLContext.h"

#include "shell/log.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>
#include <type_traits>

static_assert(std::is_same<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE, int>::value,
              "the header hands the context out as an int");

int createWebGLContext(const char* canvasSelector) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // The desktop's window has no alpha, depth or stencil, and no smoothing.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvasSelector, &attributes);
    if (context <= 0)
        logError("Cannot create a WebGL context: this browser has WebGL switched off or lacks it",
                 "GE");
    emscripten_webgl_make_context_current(context);
    return context;
}

// Emscripten's WebGL set-up replaces the canvas's getContext with a wrapper of
// its own (for an old Safari) and keeps the one it replaced beside it. The
// wrapper belongs to this run of the program: left on the canvas, it would
// keep the whole run, its memory included, alive for as long as the page.
EM_JS(void, unwrapGetContext, (const char* canvasSelector), {
    var canvas = document.querySelector(UTF8ToString(canvasSelector));
    var original = canvas && canvas.getContextSafariWebGL2Fixed;
    if (!original)
        return;
    delete canvas.getContextSafariWebGL2Fixed;
    delete canvas.getContext;
    if (canvas.getContext != original)
        canvas.getContext = original;
});

void destroyWebGLContext(int context, const char* canvasSelector) {
    emscripten_webgl_destroy_context(context);
    unwrapGetContext(canvasSelector);
}
