#pragma once

#include <GL/glew.h>

// One linked GLSL program from a vertex and a fragment source file. Compile and link
// failures are printed and never fatal: the program then simply renders nothing useful.
class Shader {
public:
    Shader(const char* vertexPath, const char* fragmentPath);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void use() const;

    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint program = 0;
};

// Builds the seven programs of the game and the list of lit programs.
void createShaders();

// The model program's "transparencyEnabled": on, texels that are mostly transparent are cut
// out and the rest blend; off, every texel is opaque. Leaves program 0 current.
void setModelTransparency(const Shader& shaderModel, bool on);
