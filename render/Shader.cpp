#include "render/Shader.hpp"

#include "app/GameState.hpp"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    }
    return log.data();
}

GLuint compileStage(GLenum stage, const std::string& source, const char* failureMessage) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        std::cout << failureMessage << infoLog(shader, false) << std::endl;
    }
    return shader;
}

} // namespace

Shader::Shader(const char* vertexPath, const char* fragmentPath) {
    std::string vertexCode;
    std::string fragmentCode;
    std::ifstream vertexFile;
    std::ifstream fragmentFile;
    // Only a broken stream raises; a file that cannot be opened reads as empty text and
    // its failure shows up in the compile log instead.
    vertexFile.exceptions(std::ifstream::badbit);
    fragmentFile.exceptions(std::ifstream::badbit);
    try {
        vertexFile.open(vertexPath);
        fragmentFile.open(fragmentPath);
        std::stringstream vertexStream;
        std::stringstream fragmentStream;
        vertexStream << vertexFile.rdbuf();
        fragmentStream << fragmentFile.rdbuf();
        vertexFile.close();
        fragmentFile.close();
        vertexCode = vertexStream.str();
        fragmentCode = fragmentStream.str();
    } catch (const std::ios_base::failure&) {
        std::cout << "ERROR::SHADER::File could not benn read sucessfully!" << std::endl;
    }

    vertexShader = compileStage(GL_VERTEX_SHADER, vertexCode, "ERROR::SHADER::VERTEX::Compilation failed\n");
    fragmentShader =
        compileStage(GL_FRAGMENT_SHADER, fragmentCode, "ERROR::SHADER::FRAGMENT::Compilation failed\n");

    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::cout << "ERROR::SHADER::PROGRAM::Linking failed\n" << infoLog(program, true) << std::endl;
    }

    // Flagged for deletion; the program keeps them alive while they stay attached.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
}

Shader::~Shader() {
    // Detaching the flagged shader objects releases them with the program.
    glDetachShader(program, vertexShader);
    glDetachShader(program, fragmentShader);
    glDeleteProgram(program);
}

void Shader::use() const {
    glUseProgram(program);
}

void setModelTransparency(const Shader& shaderModel, bool on) {
    shaderModel.use();
    glUniform1f(glGetUniformLocation(shaderModel.program, "transparencyEnabled"), on ? 1.0f : 0.0f);
    glUseProgram(0);
}

void createShaders() {
    game.shaderModel = new Shader("../shader/model_loadingVert.txt", "../shader/model_loadingFrag.txt");
    game.shaderTerrain = new Shader("../shader/terrainVert.txt", "../shader/terrainFrag.txt");
    game.shaderCubemap = new Shader("../shader/cubemapVert.txt", "../shader/cubemapFrag.txt");
    game.shaderWater = new Shader("../shader/waterVert.txt", "../shader/waterFrag.txt");
    game.shaderDepth = new Shader("../shader/depthVert.txt", "../shader/depthFrag.txt");
    game.shaderText = new Shader("../shader/textVert.txt", "../shader/textFrag.txt");
    game.shaderCoin = new Shader("../shader/coinVert.txt", "../shader/coinFrag.txt");

    setModelTransparency(*game.shaderModel, true);

    game.litShaders = {game.shaderModel, game.shaderTerrain, game.shaderCubemap, game.shaderWater,
                       game.shaderCoin};
}
