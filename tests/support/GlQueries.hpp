#pragma once

#include <GL/glew.h>

// A sampling parameter of a 2D texture, read back from GL; leaves no 2D texture bound.
inline GLint textureParameter(GLuint texture, GLenum parameter) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}
