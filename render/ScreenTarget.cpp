/*
 * Keeps an off-screen colour and depth target that the scene is drawn into at a fraction of the
 * window's size, and stretches it onto the window afterwards. setSize decides whether that target
 * exists: the buffers are made only for a scale below 1, and framebuffer 0 then stands for the
 * window itself. The expected order each frame is setSize, then bind, then the draws, then
 * present. The GL handles have a single owner: moving a target hands them over and leaves the
 * source with zeros, so the source's destructor deletes nothing.
 */
#include "render/ScreenTarget.hpp"

#include "render/WaterFrameBuffers.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

ScreenTarget::~ScreenTarget() {
    release();
}

ScreenTarget::ScreenTarget(ScreenTarget&& other) noexcept {
    *this = std::move(other);
}

// The three handles are swapped out for 0, so only this object ever deletes them; release runs
// first so that handles this object already held are not leaked.
ScreenTarget& ScreenTarget::operator=(ScreenTarget&& other) noexcept {
    if (this != &other) {
        release();
        windowWidth = other.windowWidth;
        windowHeight = other.windowHeight;
        width = other.width;
        height = other.height;
        framebuffer = std::exchange(other.framebuffer, 0);
        colourBuffer = std::exchange(other.colourBuffer, 0);
        depthBuffer = std::exchange(other.depthBuffer, 0);
    }
    return *this;
}

// The renderbuffers are only made together with the framebuffer in setSize, so a nonzero
// framebuffer means all three exist.
void ScreenTarget::release() {
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colourBuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
    }
    framebuffer = 0;
    colourBuffer = 0;
    depthBuffer = 0;
}

// Example: a 1920x1080 window at scale 0.5 gives 960x540, while at 0.0001 a 100-pixel side rounds
// to 0 and is raised to 1.
void ScreenTarget::setSize(int newWindowWidth, int newWindowHeight, float scale) {
    const bool scaled = scale < 1.0f;
    const int newWidth =
        scaled ? std::max(1, static_cast<int>(std::lround(newWindowWidth * scale))) : newWindowWidth;
    const int newHeight =
        scaled ? std::max(1, static_cast<int>(std::lround(newWindowHeight * scale))) : newWindowHeight;
    windowWidth = newWindowWidth;
    windowHeight = newWindowHeight;
    // The size check alone is not enough. At scale 0.9999 a 1000-wide window rounds back to 1000,
    // the same width as an unscaled target, yet buffers are now needed.
    if (newWidth == width && newHeight == height && scaled == isScaled()) {
        return;
    }
    release();
    width = newWidth;
    height = newHeight;
    // At scale 1 or more, width and height equal the window's, so bind sets the window's full
    // viewport.
    if (!scaled) {
        return;
    }
    glGenRenderbuffers(1, &colourBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    checkFrameBufferComplete("Screen");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ScreenTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

void ScreenTarget::present() const {
    if (!isScaled()) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied, and GL_LINEAR smooths the upscale; the target's depth is never shown.
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
}
