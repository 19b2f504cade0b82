#pragma once

#include <GL/glew.h>

#include <string>
#include <utility>
#include <vector>

// One linked GLSL program from a vertex and a fragment source file. Compile and link
// failures are printed and never fatal: the program then simply renders nothing useful.
class Shader {
public:
    Shader(const char* vertexPath, const char* fragmentPath);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void use() const;

    // The location of one of the program's uniforms ("model", "spotLights[3].direction"), or -1
    // for a name it does not use. It comes from a table made once the program is linked, and
    // from GL by name only while the game's uniform-table saving is off.
    GLint location(const char* name) const;

    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint program = 0;

private:
    void tabulateUniforms();

    // Every active uniform by name, sorted, with each element of an array under its own name.
    std::vector<std::pair<std::string, GLint>> locations;
};

// Builds the seven programs of the game and the list of lit programs.
void createShaders();

// The model program's "transparencyEnabled": on, texels that are mostly transparent are cut
// out and the rest blend; off, every texel is opaque. Leaves program 0 current.
void setModelTransparency(const Shader& shaderModel, bool on);
