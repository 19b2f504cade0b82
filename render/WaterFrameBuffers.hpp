#pragma once

#include <GL/glew.h>

// The two off-screen targets of the sea: the scene mirrored in the surface (reflection) and
// the scene below it (refraction, with its depth for the shallows). They have a fixed size,
// whatever the window's, which bounds the cost of the two extra scene passes.
class WaterFrameBuffers {
public:
    static constexpr int targetWidth = 1280;
    static constexpr int targetHeight = 720;

    // Records the window size, restored as the viewport whenever the targets are left, and
    // builds both targets. An incomplete target is reported on the console.
    WaterFrameBuffers(int windowWidth, int windowHeight);
    ~WaterFrameBuffers();
    WaterFrameBuffers(const WaterFrameBuffers&) = delete;
    WaterFrameBuffers& operator=(const WaterFrameBuffers&) = delete;

    // Both unbind the 2D texture of the active unit (a target must not be sampled while it is
    // drawn into), bind the target and set the viewport to the target size. They do not clear.
    void bindReflectionFrameBuffer() const;
    void bindRefractionFrameBuffer() const;
    // Back to the window: framebuffer 0 and the recorded window viewport.
    void unbindCurrentFrameBuffer() const;

    // The magnification filter of both colour targets follows the texture-sampling switch.
    void applyTextureFilter() const;

    GLuint reflectionFrameBuffer() const { return reflectionFrameBuffer_; }
    GLuint reflectionTexture() const { return reflectionTexture_; }
    GLuint reflectionDepthBuffer() const { return reflectionDepthBuffer_; }
    GLuint refractionFrameBuffer() const { return refractionFrameBuffer_; }
    GLuint refractionTexture() const { return refractionTexture_; }
    GLuint refractionDepthTexture() const { return refractionDepthTexture_; }

private:
    void initReflectionFrameBuffer();
    void initRefractionFrameBuffer();
    void bindFrameBuffer(GLuint frameBuffer) const;

    int windowWidth_;
    int windowHeight_;
    GLuint reflectionFrameBuffer_ = 0;
    GLuint reflectionTexture_ = 0;
    GLuint reflectionDepthBuffer_ = 0;
    GLuint refractionFrameBuffer_ = 0;
    GLuint refractionTexture_ = 0;
    GLuint refractionDepthTexture_ = 0;
};

// Checks the framebuffer bound to GL_FRAMEBUFFER. An incomplete one is reported as
// "ERROR: <name> framebuffer is not complete, status = <status>" on standard output; the
// game carries on, since the sea is then merely wrong.
bool checkFrameBufferComplete(const char* name);
