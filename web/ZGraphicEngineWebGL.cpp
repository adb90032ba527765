#include "web/ZGraphicEngineWebGL.h"

#include "graphics/TextLayout.h"
#include "shell/log.h"

#include <GLES2/gl2.h>
#include <cstddef>
#include <emscripten/html5.h>
#include <string>

ge::ZGraphicEngineWebGL* webGLEngine = nullptr;

namespace ge {

namespace {

// Quads are drawn in batches of up to this many: 4 vertices each, numbered
// with 16-bit indices.
const int quadsPerBatch = 16384;

enum AttributeLocation : GLuint {
    PositionAttribute = 0,
    TexCoordAttribute = 1,
    ColourAttribute = 2
};

// The fixed-function pipeline's arithmetic: the position through glOrtho's
// pixel projection, the colour modulating the texel (GL_MODULATE), or the
// colour alone while no texture is bound.
const char* const vertexShaderSource = R"(
attribute vec2 position;
attribute vec2 texCoord;
attribute vec4 colour;
uniform vec2 viewScale;
varying vec2 fragmentTexCoord;
varying vec4 fragmentColour;
void main() {
    fragmentTexCoord = texCoord;
    fragmentColour = colour;
    gl_Position = vec4(position * viewScale - 1.0, 0.0, 1.0);
}
)";

const char* const fragmentShaderSource = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
uniform bool textured;
varying vec2 fragmentTexCoord;
varying vec4 fragmentColour;
void main() {
    gl_FragColor = textured ? texture2D(picture, fragmentTexCoord) * fragmentColour
                            : fragmentColour;
}
)";

GLuint compileShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char text[1024] = "";
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        logError(("Cannot compile a shader: " + std::string(text)).c_str(), "GE");
    }
    return shader;
}

GLuint linkProgram() {
    const GLuint vertexShader = compileShader(GL_VERTEX_SHADER, vertexShaderSource);
    const GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentShaderSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glBindAttribLocation(program, PositionAttribute, "position");
    glBindAttribLocation(program, TexCoordAttribute, "texCoord");
    glBindAttribLocation(program, ColourAttribute, "colour");
    glLinkProgram(program);
    // The program keeps them; they go with it.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char text[1024] = "";
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        logError(("Cannot link the shaders: " + std::string(text)).c_str(), "GE");
    }
    return program;
}

} // namespace

ZGraphicEngineWebGL::ZGraphicEngineWebGL(int width, int height)
    : TextureSlots(width, height), targetHeight(screenHeight) {
    logMessage("Loading Graphic Engine...", "GE");

    program = linkProgram();
    glUseProgram(program);
    viewScaleLocation = glGetUniformLocation(program, "viewScale");
    texturedLocation = glGetUniformLocation(program, "textured");
    glUniform1i(glGetUniformLocation(program, "picture"), 0);

    // Every batch is quads, so one index list serves them all: each quad is
    // the fan that OpenGL makes of the desktop's polygon, top-left to
    // top-right to bottom-right, then top-left to bottom-right to bottom-left.
    // The shared diagonal decides how a quad's corner colours blend, so it is
    // the same one.
    std::vector<GLushort> indices;
    indices.reserve(quadsPerBatch * 6);
    for (int quad = 0; quad < quadsPerBatch; ++quad) {
        const GLushort first = GLushort(quad * 4);
        for (int corner : {0, 1, 3, 0, 3, 2})
            indices.push_back(GLushort(first + corner));
    }
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadsPerBatch * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(PositionAttribute);
    glVertexAttribPointer(PositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(TexCoordAttribute);
    glVertexAttribPointer(TexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(ColourAttribute);
    glVertexAttribPointer(ColourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, colour)));
    queued.reserve(quadsPerBatch * 4);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    createRenderTexture();
    glGenFramebuffers(1, &frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           textureId[RenderTextureSlot], 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logError("Cannot draw into the render texture", "GE");
    // The desktop copies the frame buffer into the render texture without its
    // alpha, so the texture shows opaque; here its alpha is set to 1 once and
    // left alone (the colour mask) while it is drawn into.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    useSurface(width, height);
    logMessage("Graphic Engine is ready!", "GE");
}

ZGraphicEngineWebGL::~ZGraphicEngineWebGL() {
    deleteTextures();
    glDeleteFramebuffers(1, &frameBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteProgram(program);
    logMessage("Graphic Engine is destroyed.", "GE");
}

void ZGraphicEngineWebGL::useSurface(int width, int height) {
    int viewportWidth = width;
    int viewportHeight = height;
    if (renderTarget == -1) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The page makes the canvas's drawing buffer a whole multiple of the
        // logical screen, for the display's own pixels: the viewport stretches
        // the screen over all of it, so the last step, the render texture drawn
        // over the screen with nearest filtering, makes each pixel a block.
        emscripten_webgl_get_drawing_buffer_size(emscripten_webgl_get_current_context(),
                                                 &viewportWidth, &viewportHeight);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               textureId[renderTarget], 0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    }
    glViewport(0, 0, viewportWidth, viewportHeight);
    targetHeight = float(height);
    glUniform2f(viewScaleLocation, 2.0f / float(width), 2.0f / float(height));
}

void ZGraphicEngineWebGL::beginFrame() {}

void ZGraphicEngineWebGL::clear(float r, float g, float b) {
    flushQuads();
    glClearColor(r, g, b, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

void ZGraphicEngineWebGL::endFrame() {
    flushQuads();
}

void ZGraphicEngineWebGL::setTexture(int slot) {
    if (slot == currentTexture)
        return;
    flushQuads();
    currentTexture = slot;
}

void ZGraphicEngineWebGL::drawQuad(const Quad& quad) {
    if (queued.size() == std::size_t(quadsPerBatch) * 4)
        flushQuads();
    // Before any selection there is no slot to scale for; coordinates pass unchanged.
    const float uFactor = currentTexture < 0 ? 1 : uScale[currentTexture];
    const float vFactor = currentTexture < 0 ? 1 : vScale[currentTexture];
    for (const QuadVertex& corner : quad.vertices) {
        const std::uint32_t colour = corner.colour;
        Vertex vertex;
        vertex.x = corner.x;
        vertex.y = targetHeight - corner.y;
        vertex.u = corner.u * uFactor;
        vertex.v = corner.v * vFactor;
        vertex.colour[0] = std::uint8_t(colour >> 16);
        vertex.colour[1] = std::uint8_t(colour >> 8);
        vertex.colour[2] = std::uint8_t(colour);
        vertex.colour[3] = std::uint8_t(colour >> 24);
        queued.push_back(vertex);
    }
}

void ZGraphicEngineWebGL::flushQuads() {
    if (queued.empty())
        return;
    const GLuint texture = currentTexture < 0 ? 0 : textureId[currentTexture];
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(texturedLocation, texture != 0);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(queued.size() * sizeof(Vertex)), queued.data());
    glDrawElements(GL_TRIANGLES, GLsizei(queued.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    queued.clear();
}

void ZGraphicEngineWebGL::readFrame(std::vector<unsigned char>& rgb) {
    flushQuads();
    const int width = int(screenWidth);
    const int height = int(screenHeight);
    if (renderTarget != -1)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // WebGL promises only RGBA for reads; the canvas has no alpha to keep.
    std::vector<unsigned char> rgba(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (renderTarget != -1)
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    rgb.resize(std::size_t(width) * std::size_t(height) * 3);
    // WebGL's rows run bottom to top.
    for (int row = 0; row < height; ++row) {
        const unsigned char* from =
            rgba.data() + std::size_t(height - 1 - row) * std::size_t(width) * 4;
        unsigned char* to = rgb.data() + std::size_t(row) * std::size_t(width) * 3;
        for (int column = 0; column < width; ++column) {
            to[column * 3] = from[column * 4];
            to[column * 3 + 1] = from[column * 4 + 1];
            to[column * 3 + 2] = from[column * 4 + 2];
        }
    }
}

void ZGraphicEngineWebGL::setRenderTarget(int slot) {
    flushQuads();
    // A slot without a texture has nothing to draw into: the canvas stays the target.
    renderTarget = slot >= 0 && slot < slotCount && textureId[slot] != 0 ? slot : -1;
    if (renderTarget == -1)
        useSurface(int(screenWidth), int(screenHeight));
    else
        useSurface(textureWidth[renderTarget], textureHeight[renderTarget]);
}

void ZGraphicEngineWebGL::drawText(float x, float y, const char* text, float r, float g, float b,
                                   float a) {
    drawFontText(*this, currentTexture, x, y, text, r, g, b, a);
}

} // namespace ge

void loadWebGLTexture(const char* alphaMode, int slot, const char* path) {
    // The queued quads are drawn with the textures they were queued with.
    webGLEngine->flushQuads();
    webGLEngine->loadTextureFile(alphaMode, slot, path);
}
