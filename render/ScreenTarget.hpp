#pragma once

#include <GL/glew.h>

// The scene drawn at a fraction of the window's size: a colour and a depth buffer of their own,
// stretched onto the window afterwards. At the window's own size nothing is made and the scene
// goes straight to the window.
class ScreenTarget {
public:
    ScreenTarget() = default;
    ~ScreenTarget();
    ScreenTarget(const ScreenTarget&) = delete;
    ScreenTarget& operator=(const ScreenTarget&) = delete;
    ScreenTarget(ScreenTarget&& other) noexcept;
    ScreenTarget& operator=(ScreenTarget&& other) noexcept;

    // Sizes the target for a window of the given size drawn at the given scale (1 or more
    // draws to the window itself). Makes the buffers anew only when the size changed.
    void setSize(int windowWidth, int windowHeight, float scale);

    // Binds the target (or the window) and sets the viewport to its size.
    void bind() const;
    // Stretches the picture over the whole window with linear filtering and leaves the window
    // bound with its own viewport. Nothing to do when the scene went straight to the window.
    void present() const;

    bool isScaled() const { return framebuffer != 0; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    GLuint getFramebuffer() const { return framebuffer; }

private:
    void release();

    int windowWidth = 0;
    int windowHeight = 0;
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLuint colourBuffer = 0;
    GLuint depthBuffer = 0;
};
