/*
 * Builds the sea's two off-screen targets and binds them for drawing. The reflection target pairs
 * a colour texture with a depth renderbuffer. The refraction target pairs a colour texture with a
 * depth texture that can be sampled. Each init step creates and binds a framebuffer, attaches its
 * images to it, checks completeness, and returns to the window framebuffer and viewport. A
 * process-wide counter stamps every build in the constructor or in resizeTargets. A picture drawn
 * into the targets therefore stays usable only while getMade returns the same value.
 */
#include "render/WaterFrameBuffers.hpp"

#include "app/GameState.hpp"
#include "render/GlState.hpp"

#include <iostream>

namespace {

// Leaves the framebuffer bound, so the create calls that follow attach their images to it; it must
// therefore be called first.
GLuint createFrameBuffer() {
    GLuint frameBuffer = 0;
    glGenFramebuffers(1, &frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    return frameBuffer;
}

// The texture is allocated without data. The linear minification filter needs no mip levels, so
// the single level is enough to sample. The texture is left bound, which is why the init functions
// unbind GL_TEXTURE_2D afterwards.
GLuint createColourTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnificationFilter(game.switches.textureLinear));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, 0);
    return texture;
}

// A renderbuffer serves only for depth testing during the reflection pass; it cannot be sampled.
GLuint createDepthBuffer(int width, int height) {
    GLuint renderBuffer = 0;
    glGenRenderbuffers(1, &renderBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return renderBuffer;
}

// A 32-bit depth texture clamped at the edges, so the refraction depth can be sampled (Water binds
// it as depthTexture).
GLuint createDepthTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32, width, height, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, texture, 0);
    return texture;
}

} // namespace

// Shared by every instance, so no two builds in the process get the same stamp; the first build
// gets 1.
unsigned int WaterFrameBuffers::targetsMadeInProcess = 0;

// width and height keep their defaults of targetWidth x targetHeight here; only resizeTargets
// changes them.
WaterFrameBuffers::WaterFrameBuffers(int windowWidth, int windowHeight)
    : windowWidth(windowWidth), windowHeight(windowHeight) {
    initReflectionFrameBuffer();
    initRefractionFrameBuffer();
    made = ++targetsMadeInProcess;
}

WaterFrameBuffers::~WaterFrameBuffers() {
    release();
}

// Deleting names left at 0 is ignored by OpenGL. The old names stay in the members until the
// following init calls overwrite them.
void WaterFrameBuffers::release() {
    glDeleteFramebuffers(1, &reflectionFrameBuffer);
    glDeleteTextures(1, &reflectionTexture);
    glDeleteRenderbuffers(1, &reflectionDepthBuffer);
    glDeleteFramebuffers(1, &refractionFrameBuffer);
    glDeleteTextures(1, &refractionTexture);
    glDeleteTextures(1, &refractionDepthTexture);
}

void WaterFrameBuffers::resizeTargets(int newWidth, int newHeight) {
    // At an unchanged size, nothing is rebuilt and made keeps its value, so existing pictures stay
    // usable.
    if (newWidth == width && newHeight == height) {
        return;
    }
    release();
    width = newWidth;
    height = newHeight;
    initReflectionFrameBuffer();
    initRefractionFrameBuffer();
    made = ++targetsMadeInProcess;
}

void WaterFrameBuffers::initReflectionFrameBuffer() {
    reflectionFrameBuffer = createFrameBuffer();
    reflectionTexture = createColourTexture(width, height);
    reflectionDepthBuffer = createDepthBuffer(width, height);
    // Checks the framebuffer that createFrameBuffer left bound; an incomplete target is only
    // reported.
    checkFrameBufferComplete("Reflection");
    glBindTexture(GL_TEXTURE_2D, 0);
    unbindCurrentFrameBuffer();
}

void WaterFrameBuffers::initRefractionFrameBuffer() {
    refractionFrameBuffer = createFrameBuffer();
    refractionTexture = createColourTexture(width, height);
    refractionDepthTexture = createDepthTexture(width, height);
    checkFrameBufferComplete("Refraction");
    glBindTexture(GL_TEXTURE_2D, 0);
    unbindCurrentFrameBuffer();
}

void WaterFrameBuffers::bindReflectionFrameBuffer() const {
    bindFrameBuffer(reflectionFrameBuffer);
}

void WaterFrameBuffers::bindRefractionFrameBuffer() const {
    bindFrameBuffer(refractionFrameBuffer);
}

void WaterFrameBuffers::bindFrameBuffer(GLuint frameBuffer) const {
    // The 2D texture is unbound before the target is bound, so a target texture is not left bound
    // on the active unit while it is drawn into.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(0, 0, width, height);
}

void WaterFrameBuffers::unbindCurrentFrameBuffer() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Uses the recorded window size, so setWindowSize must follow a change of window size or the
    // viewport comes back wrong.
    glViewport(0, 0, windowWidth, windowHeight);
}

// Only the colour targets follow the switch; the refraction depth texture keeps its linear
// filters. The active unit's 2D binding is left at 0.
void WaterFrameBuffers::applyTextureFilter() const {
    for (GLuint texture : {reflectionTexture, refractionTexture}) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        magnificationFilter(game.switches.textureLinear));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Reports the status as a number and leaves the caller to carry on.
bool checkFrameBufferComplete(const char* name) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        return true;
    }
    std::cout << "ERROR: " << name << " framebuffer is not complete, status = " << status << std::endl;
    return false;
}
