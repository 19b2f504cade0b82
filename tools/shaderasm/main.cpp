// Build tool: assembles one runtime shader file from a program body and the library files it
// includes.
//
//   umbra-shaderasm <shader folder> <body.glsl> <output file> [NAME[=VALUE]...]
//
// Each NAME[=VALUE] becomes "#define NAME VALUE" right after the body's #version line.
#include "ShaderAssembly.hpp"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: umbra-shaderasm <shader folder> <body.glsl> <output file> [NAME[=VALUE]...]\n";
        return 2;
    }
    std::vector<ShaderDefine> defines;
    for (int i = 4; i < argc; ++i) {
        const std::string argument = argv[i];
        const std::size_t equals = argument.find('=');
        defines.push_back(
            {argument.substr(0, equals), equals == std::string::npos ? "" : argument.substr(equals + 1)});
    }
    try {
        const std::string text = assembleShader(argv[1], argv[2], defines);
        std::ofstream out(argv[3], std::ios::binary);
        out << text;
        if (!out.flush()) {
            std::cerr << "umbra-shaderasm: cannot write " << argv[3] << "\n";
            return 1;
        }
    } catch (const ShaderAssemblyError& error) {
        std::cerr << "umbra-shaderasm: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
