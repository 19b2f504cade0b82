#pragma once

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

// One linked GLSL program from a vertex and a fragment source file. Compile and link
// failures are printed and never fatal: the program then simply renders nothing useful.
class Shader {
public:
    // The fragment defines ("UNSHADOWED") are set at the top of the fragment source, for a
    // program built a second time without parts of itself.
    Shader(const char* vertexPath, const char* fragmentPath,
           const std::vector<std::string>& fragmentDefines = {});
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void use() const;

    // The same program built again from the text it was read from, with the given fragment
    // defines: it reads no file, so it can be made while the game runs.
    std::unique_ptr<Shader> rebuiltWith(const std::vector<std::string>& fragmentDefines) const;

    // The location of one of the program's uniforms ("model", "spotLights[3].direction"), or -1
    // for a name it does not use. It comes from a table made once the program is linked, and
    // from GL by name only while the game's uniform-table saving is off.
    GLint location(const char* name) const;

    // Takes the other's program (its objects and its table) and gives it this one's, for tools
    // that compare two builds of one program in a running game.
    void trade(Shader& other);
    // Sets every uniform of this program to the value the other program holds under its name.
    // Leaves program 0 current.
    void takeUniformsFrom(const Shader& other) const;

    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint program = 0;
    std::string vertexPath; // the source files it was built from
    std::string fragmentPath;

private:
    Shader(std::string vertexPath, std::string fragmentPath, std::string vertexCode, std::string fragmentCode,
           const std::vector<std::string>& fragmentDefines);
    void build(const std::vector<std::string>& fragmentDefines);
    void tabulateUniforms();

    std::string vertexSource; // as read, before any defines
    std::string fragmentSource;

    struct Uniform {
        std::string name;
        GLint location;
        GLenum type;
        bool operator<(const Uniform& other) const { return name < other.name; }
    };
    // Every active uniform by name, sorted, with each element of an array under its own name.
    std::vector<Uniform> locations;
};

// Builds the seven programs of the game and the list of lit programs.
void createShaders();

// The model program's "transparencyEnabled": on, texels that are mostly transparent are cut
// out and the rest blend; off, every texel is opaque. Leaves program 0 current.
void setModelTransparency(const Shader& shaderModel, bool on);
