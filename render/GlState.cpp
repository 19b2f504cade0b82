/*
 * Helpers for GL state that several draws share. Two scoped guards save culling or depth-write
 * state when they are made, switch it off, and put it back when they are destroyed. Small
 * functions map switch values to texture filters, bind texture units, build a one-attribute vertex
 * array and turn blending on or off.
 */
#include "render/GlState.hpp"

// The state is read before culling is disabled, so the destructor restores what the caller had
// rather than what the guard set.
CullingSuspended::CullingSuspended() : wasOn(glIsEnabled(GL_CULL_FACE)) {
    glGetIntegerv(GL_CULL_FACE_MODE, &culledFace);
    glDisable(GL_CULL_FACE);
}

CullingSuspended::~CullingSuspended() {
    if (wasOn) {
        glEnable(GL_CULL_FACE);
    }
    // The face mode is restored even when culling was off, because it only decides which faces a
    // later enable culls.
    glCullFace(static_cast<GLenum>(culledFace));
}

DepthWritesSuspended::DepthWritesSuspended() {
    glGetBooleanv(GL_DEPTH_WRITEMASK, &wasOn);
    glDepthMask(GL_FALSE);
}

DepthWritesSuspended::~DepthWritesSuspended() {
    glDepthMask(wasOn);
}

GLint magnificationFilter(bool linear) {
    return linear ? GL_LINEAR : GL_NEAREST;
}

// For example, mode 1 gives GL_NEAREST_MIPMAP_NEAREST, while mode 2 or -1 falls to GL_LINEAR,
// which reads no mip levels.
GLint minificationFilter(int mipmapMode) {
    switch (mipmapMode) {
    case 0:
        return GL_LINEAR_MIPMAP_LINEAR;
    case 1:
        return GL_NEAREST_MIPMAP_NEAREST;
    default:
        return GL_LINEAR;
    }
}

void bindTextureUnit(std::size_t unit, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

void emptyTextureUnits(std::size_t count) {
    // With count 0 no unit is touched, and the active unit stays as it was.
    for (std::size_t unit = 0; unit < count; ++unit) {
        bindTextureUnit(unit, 0);
    }
}

void createPositionArray(GLuint& vertexArray, GLuint& vertexBuffer, GLsizeiptr bytes, const void* data,
                         GLint components, GLenum usage) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, bytes, data, usage);
    glEnableVertexAttribArray(0);
    // The attribute captures whichever buffer is bound to GL_ARRAY_BUFFER at this call, so that
    // buffer is bound first. The stride is one whole vertex: 4 components give 16 bytes, tightly
    // packed from offset 0.
    glVertexAttribPointer(0, components, GL_FLOAT, GL_FALSE, components * static_cast<GLsizei>(sizeof(float)),
                          nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void setBlending(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}
