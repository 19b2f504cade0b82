#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

class Shader;

// Dark panels behind on-screen texts, so that they read over the bright parts of the island.
// A panel is drawn by the text program as one glyph of full coverage, in window pixels.
class Backdrop {
public:
    explicit Backdrop(const Shader& textShader);
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    // Covers the rectangle with the colour at the given opacity (1 hides what lies behind).
    // Leaves the text program current, at full opacity.
    void draw(glm::vec2 lowerLeft, glm::vec2 upperRight, glm::vec3 colour, float opacity) const;

private:
    const Shader& shader;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint fullCoverage = 0; // one texel of full coverage
};

// How opaque the text program draws from now on: its coverage times the opacity. The program
// starts at full opacity; whoever lowers it puts it back.
void setTextOpacity(const Shader& textShader, float opacity);
