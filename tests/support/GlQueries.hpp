#pragma once

#include "render/Shader.hpp"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <string>

// State read back from GL. A uniform that the program does not hold reads as zeros (an
// integer as -1).

inline GLint integerState(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

inline GLint currentProgram() {
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

// The 2D texture bound on a texture unit (GL_TEXTURE0 + n); the active unit stays as it was.
inline GLint boundTexture(GLenum unit) {
    const GLint previous = integerState(GL_ACTIVE_TEXTURE);
    glActiveTexture(unit);
    const GLint texture = integerState(GL_TEXTURE_BINDING_2D);
    glActiveTexture(static_cast<GLenum>(previous));
    return texture;
}

// A sampling parameter of a texture, read back from GL; leaves no texture of that kind bound.
inline GLint textureParameter(GLenum target, GLuint texture, GLenum parameter) {
    GLint value = 0;
    glBindTexture(target, texture);
    glGetTexParameteriv(target, parameter, &value);
    glBindTexture(target, 0);
    return value;
}

inline GLint textureParameter(GLuint texture, GLenum parameter) {
    return textureParameter(GL_TEXTURE_2D, texture, parameter);
}

// A parameter of level 0 of a 2D texture (size, internal format); leaves no 2D texture bound.
inline GLint levelParameter(GLuint texture, GLenum parameter) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

// The same of the texture now bound to the target.
inline GLint boundLevelParameter(GLenum target, GLenum parameter) {
    GLint value = 0;
    glGetTexLevelParameteriv(target, 0, parameter, &value);
    return value;
}

inline GLint uniformLocation(const Shader& shader, const std::string& name) {
    return glGetUniformLocation(shader.program, name.c_str());
}

inline float uniformFloat(const Shader& shader, const std::string& name) {
    float value = 0.0f;
    glGetUniformfv(shader.program, uniformLocation(shader, name), &value);
    return value;
}

inline GLint uniformInt(const Shader& shader, const std::string& name) {
    GLint value = -1;
    glGetUniformiv(shader.program, uniformLocation(shader, name), &value);
    return value;
}

inline glm::vec3 uniformVec3(const Shader& shader, const std::string& name) {
    glm::vec3 value(0.0f);
    glGetUniformfv(shader.program, uniformLocation(shader, name), &value.x);
    return value;
}

inline glm::vec4 uniformVec4(const Shader& shader, const std::string& name) {
    glm::vec4 value(0.0f);
    glGetUniformfv(shader.program, uniformLocation(shader, name), &value.x);
    return value;
}

inline glm::mat4 uniformMatrix(const Shader& shader, const std::string& name) {
    glm::mat4 value(0.0f);
    glGetUniformfv(shader.program, uniformLocation(shader, name), &value[0][0]);
    return value;
}
