#include "render/Shader.hpp"

#include "app/GameState.hpp"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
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
    tabulateUniforms();
}

void Shader::tabulateUniforms() {
    GLint count = 0;
    GLint longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<char> name(static_cast<size_t>(std::max(longest, 1)));
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        GLsizei length = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size,
                           &type, name.data());
        const std::string full(name.data(), static_cast<size_t>(length));
        const GLint first = glGetUniformLocation(program, full.c_str());
        if (first < 0) {
            continue; // a uniform of a block, which has no location
        }
        locations.emplace_back(full, first);
        // An array of plain values is listed once, as "name[0]"; its elements follow the first.
        const std::string firstElement = "[0]";
        if (size > 1 && full.size() > firstElement.size() &&
            full.compare(full.size() - firstElement.size(), firstElement.size(), firstElement) == 0) {
            const std::string base = full.substr(0, full.size() - firstElement.size());
            locations.emplace_back(base, first);
            for (GLint element = 1; element < size; ++element) {
                const std::string elementName = base + "[" + std::to_string(element) + "]";
                locations.emplace_back(elementName, glGetUniformLocation(program, elementName.c_str()));
            }
        }
    }
    std::sort(locations.begin(), locations.end());
}

GLint Shader::location(const char* name) const {
    if (!game.savings.uniformTable) {
        return glGetUniformLocation(program, name);
    }
    const std::string_view wanted(name);
    const auto found =
        std::lower_bound(locations.begin(), locations.end(), wanted,
                         [](const auto& entry, std::string_view key) { return entry.first < key; });
    return found != locations.end() && found->first == wanted ? found->second : -1;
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
    glUniform1f(shaderModel.location("transparencyEnabled"), on ? 1.0f : 0.0f);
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
