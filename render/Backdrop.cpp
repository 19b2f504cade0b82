/*
 * Draws plain rectangles through the text program by giving it a one-texel texture of full
 * coverage, so every pixel of the quad takes the text colour at the chosen opacity. The
 * constructor makes a dynamic vertex buffer sized for one quad, along with the texel. Each call to
 * draw rewrites that buffer, draws, and then sets the opacity back to full.
 */
#include "render/Backdrop.hpp"

#include "render/GlState.hpp"
#include "render/Shader.hpp"

namespace {

// Two triangles of three vertices each, and each vertex holds four floats: position x and y, then
// texture s and t.
constexpr GLsizeiptr kQuadBytes = 6 * 4 * sizeof(float);

} // namespace

// The uniform takes the complement of the opacity, so an opacity of 0.25 sends a "textFade" of
// 0.75.
void setTextOpacity(const Shader& textShader, float opacity) {
    textShader.use();
    // The program keeps "textFade" at 0 (opaque) until someone fades it.
    glUniform1f(textShader.location("textFade"), 1.0f - opacity);
}

Backdrop::Backdrop(const Shader& textShader) : shader(textShader) {
    createPositionArray(vertexArray, vertexBuffer, kQuadBytes, nullptr, 4, GL_DYNAMIC_DRAW);
    const GLubyte full = 255;
    glGenTextures(1, &fullCoverage);
    glBindTexture(GL_TEXTURE_2D, fullCoverage);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &full);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

Backdrop::~Backdrop() {
    glDeleteTextures(1, &fullCoverage);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void Backdrop::draw(glm::vec2 lowerLeft, glm::vec2 upperRight, glm::vec3 colour, float opacity) const {
    // Depth writes stay off while the panel draws, so the panel hides nothing drawn after it.
    const DepthWritesSuspended overlay;
    setTextOpacity(shader, opacity);
    glUniform3f(shader.location("textColor"), colour.r, colour.g, colour.b);
    const float left = lowerLeft.x;
    const float bottom = lowerLeft.y;
    const float right = upperRight.x;
    const float top = upperRight.y;
    // Every texture coordinate is the centre of the single texel, so with nearest filtering each
    // pixel reads full coverage.
    const float vertices[6][4] = {
        {left, top, 0.5f, 0.5f}, {left, bottom, 0.5f, 0.5f},  {right, bottom, 0.5f, 0.5f},
        {left, top, 0.5f, 0.5f}, {right, bottom, 0.5f, 0.5f}, {right, top, 0.5f, 0.5f},
    };
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fullCoverage);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Puts the opacity back to full, as the header promises callers.
    setTextOpacity(shader, 1.0f);
}
