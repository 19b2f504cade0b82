#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// The game reads each shader stage as one file. The sources keep what several programs share in
// library files; the build assembles each program body with the library files it includes.

// A macro handed to a program from outside its sources: "#define name value".
struct ShaderDefine {
    std::string name;
    std::string value;
};

class ShaderAssemblyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Assembles the program body `body` (a path relative to `shaderFolder`, starting with its
// #version line). Each line `#include "path"` is replaced by that file, the path again relative
// to `shaderFolder`; a file already pasted is not pasted again, which also ends include cycles.
// The defines follow the #version line. #line directives keep compile messages pointing at the
// source files: string 0 is the body, the library files are numbered as they are pasted, and a
// comment at the top lists them. Throws ShaderAssemblyError naming the file and line at fault.
std::string assembleShader(const std::string& shaderFolder, const std::string& body,
                           const std::vector<ShaderDefine>& defines = {});

// The integer constants of a C++ header that the game and its shaders share, as defines: each
// line "constexpr int spotLightSlots = 11;" becomes SPOT_LIGHT_SLOTS 11. Other lines are
// skipped. Throws ShaderAssemblyError when the header cannot be read or holds no such line.
std::vector<ShaderDefine> definesFromConstants(const std::string& headerPath);
