#include "render/Shader.hpp"

#include "app/AssetFile.hpp"
#include "app/GameState.hpp"

#include <iostream>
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

// A file that cannot be read is reported and gives an empty text, whose compile failure
// follows.
std::string readSource(const char* path) {
    const AssetFile file(path, assetLimits::kShaderFileBytes);
    if (!file.isRead()) {
        std::cout << "ERROR::SHADER::File could not benn read sucessfully!\n"
                  << file.getProblem() << std::endl;
    }
    return file.getContents();
}

GLuint compileStage(GLenum stage, const std::string& source, const char* path, const char* failureMessage) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        std::cout << failureMessage << path << " did not compile\n" << infoLog(shader, false) << std::endl;
    }
    return shader;
}

} // namespace

Shader::Shader(const char* vertexPath, const char* fragmentPath) {
    const std::string vertexCode = readSource(vertexPath);
    const std::string fragmentCode = readSource(fragmentPath);
    vertexShader =
        compileStage(GL_VERTEX_SHADER, vertexCode, vertexPath, "ERROR::SHADER::VERTEX::Compilation failed\n");
    fragmentShader = compileStage(GL_FRAGMENT_SHADER, fragmentCode, fragmentPath,
                                  "ERROR::SHADER::FRAGMENT::Compilation failed\n");

    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::cout << "ERROR::SHADER::PROGRAM::Linking failed\n"
                  << vertexPath << " and " << fragmentPath << " did not link\n"
                  << infoLog(program, true) << std::endl;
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
