// Build tool: assembles one runtime shader file from a program body and the library files it
// includes.
//
//   umbra-shaderasm <shader folder> <body.glsl> <output file> [NAME[=VALUE]... | --constants=HEADER...]
//
// Each NAME[=VALUE] becomes "#define NAME VALUE" right after the body's #version line, and so
// does each integer constant of a header given with --constants= (see definesFromConstants).
#include "ShaderAssembly.hpp"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: umbra-shaderasm <shader folder> <body.glsl> <output file> "
                     "[NAME[=VALUE]... | --constants=HEADER...]\n";
        return 2;
    }
    try {
        const std::string constantsOption = "--constants=";
        std::vector<ShaderDefine> defines;
        for (int i = 4; i < argc; ++i) {
            const std::string argument = argv[i];
            if (argument.rfind(constantsOption, 0) == 0) {
                for (const ShaderDefine& define :
                     definesFromConstants(argument.substr(constantsOption.size()))) {
                    defines.push_back(define);
                }
                continue;
            }
            const std::size_t equals = argument.find('=');
            defines.push_back(
                {argument.substr(0, equals), equals == std::string::npos ? "" : argument.substr(equals + 1)});
        }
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
