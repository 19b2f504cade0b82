/*
 * Gives tests a render target they can read back. The constructor builds a framebuffer with an
 * RGBA8 colour renderbuffer and a 24-bit depth renderbuffer, leaves it bound with a matching
 * viewport and records whether it is complete. clear, pixels and savePng each bind it again before
 * use. The destructor returns to the default framebuffer and frees all three objects.
 */
#pragma once

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

// A colour and depth framebuffer to render into and read back; a hidden window's own
// framebuffer is not reliably readable. Binds itself and sets the viewport on creation.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height) : width(width), height(height) {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        // Only the renderbuffer binding is reset; the framebuffer stays bound for drawing.
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        // An incomplete target still constructs, so tests should check complete.
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glViewport(0, 0, width, height);
    }
    ~OffscreenTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
        glDeleteFramebuffers(1, &framebuffer);
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    void clear(float r, float g, float b) const {
        // Binding again lets a clear follow drawing into another framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // RGBA rows, bottom row first (GL order).
    std::vector<unsigned char> pixels() const {
        // Four bytes per pixel: a 320 by 240 target reads back 307200 bytes.
        std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        // Tight packing makes each row start exactly width*4 bytes after the last; the setting
        // stays changed afterwards.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // Saves the image the right way up.
    void savePng(const std::string& path) const {
        const std::vector<unsigned char> rgba = pixels();
        // The flip flag is global in stb, so it is turned back off once the file is written.
        stbi_flip_vertically_on_write(1);
        stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
        stbi_flip_vertically_on_write(0);
    }

    int width;
    int height;
    bool complete = false;

private:
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
};
