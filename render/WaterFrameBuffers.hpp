#pragma once

#include <GL/glew.h>

// The two off-screen targets of the sea: the scene mirrored in the surface (reflection) and
// the scene below it (refraction, with its depth for the shallows). At full quality they have
// a fixed size, whatever the window's, which bounds the cost of the two extra scene passes;
// lower quality levels size them from the window.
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
    // The window's new size, after a switch to or from full-screen mode.
    void setWindowSize(int width, int height) {
        windowWidth = width;
        windowHeight = height;
    }

    // The magnification filter of both colour targets follows the texture-sampling switch.
    void applyTextureFilter() const;
    // Makes both targets anew at the given size, when it differs from theirs.
    void resizeTargets(int width, int height);
    int getTargetWidth() const { return width; }
    int getTargetHeight() const { return height; }
    // Tells one making of the targets from every other in the process: a picture drawn into
    // them serves only while this stays the same.
    unsigned int getMade() const { return made; }

    GLuint getReflectionFrameBuffer() const { return reflectionFrameBuffer; }
    GLuint getReflectionTexture() const { return reflectionTexture; }
    GLuint getReflectionDepthBuffer() const { return reflectionDepthBuffer; }
    GLuint getRefractionFrameBuffer() const { return refractionFrameBuffer; }
    GLuint getRefractionTexture() const { return refractionTexture; }
    GLuint getRefractionDepthTexture() const { return refractionDepthTexture; }

private:
    void initReflectionFrameBuffer();
    void initRefractionFrameBuffer();
    void bindFrameBuffer(GLuint frameBuffer) const;
    void release();

    int windowWidth;
    int windowHeight;
    int width = targetWidth;
    int height = targetHeight;
    GLuint reflectionFrameBuffer = 0;
    GLuint reflectionTexture = 0;
    GLuint reflectionDepthBuffer = 0;
    GLuint refractionFrameBuffer = 0;
    GLuint refractionTexture = 0;
    GLuint refractionDepthTexture = 0;
    unsigned int made = 0;
    static unsigned int targetsMadeInProcess;
};

// Checks the framebuffer bound to GL_FRAMEBUFFER. An incomplete one is reported as
// "ERROR: <name> framebuffer is not complete, status = <status>" on standard output; the
// game carries on, since the sea is then merely wrong.
bool checkFrameBufferComplete(const char* name);
