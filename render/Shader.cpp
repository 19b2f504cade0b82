/*
 * Reads GLSL vertex and fragment sources from asset files, compiles them, and links them into one
 * program. Defines can be slipped into the fragment source after its first line. The unchanged
 * source text is kept, so rebuiltWith can compile variants without touching the disk. After
 * linking, every active uniform goes into a table sorted by name, which location searches instead
 * of asking GL. Each shadow sampler is pointed at the fixed compared-shadow unit. takeUniformsFrom
 * copies uniform values between two programs by name, and createShaders builds the game's programs
 * into the shared game state.
 */
#include "render/Shader.hpp"

#include "app/AssetFile.hpp"
#include "app/GameState.hpp"
#include "render/GlState.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// An empty log reports a length of 0; the buffer is still at least one char, so data() is an
// empty, terminated string.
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

// The shader object is returned even when compiling fails, so linking still runs and prints its
// own log.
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

// The defines follow the first line, which holds the #version.
std::string withDefines(const std::string& source, const std::vector<std::string>& defines) {
    // With no defines the file's text is compiled exactly as read.
    if (defines.empty()) {
        return source;
    }
    std::string lines;
    for (const std::string& define : defines) {
        lines += "#define " + define + "\n";
    }
    // Example: "#version 330\nvoid main(){}" with {"UNSHADOWED"} becomes "#version 330\n#define
    // UNSHADOWED\nvoid main(){}"; a source without a newline gets the defines at its end.
    const size_t firstLineEnd = source.find('\n');
    std::string result = source;
    result.insert(firstLineEnd == std::string::npos ? result.size() : firstLineEnd + 1, lines);
    return result;
}

} // namespace

// Both files are read first, then the private constructor does the work shared with rebuiltWith.
Shader::Shader(const char* vertexPath, const char* fragmentPath,
               const std::vector<std::string>& fragmentDefines)
    : Shader(vertexPath, fragmentPath, readSource(vertexPath), readSource(fragmentPath), fragmentDefines) {}

// The sources are stored before any defines are applied, so each rebuild starts from the file's
// own text.
Shader::Shader(std::string vertexPath, std::string fragmentPath, std::string vertexCode,
               std::string fragmentCode, const std::vector<std::string>& fragmentDefines)
    : vertexPath(std::move(vertexPath)), fragmentPath(std::move(fragmentPath)),
      vertexSource(std::move(vertexCode)), fragmentSource(std::move(fragmentCode)) {
    build(fragmentDefines);
}

std::unique_ptr<Shader> Shader::rebuiltWith(const std::vector<std::string>& fragmentDefines) const {
    // Plain new is used because std::make_unique cannot reach the private constructor.
    return std::unique_ptr<Shader>(
        new Shader(vertexPath, fragmentPath, vertexSource, fragmentSource, fragmentDefines));
}

void Shader::build(const std::vector<std::string>& fragmentDefines) {
    const char* vertexName = vertexPath.c_str();
    const char* fragmentName = fragmentPath.c_str();
    // Only the fragment stage receives the defines; the vertex stage is always compiled as read.
    vertexShader = compileStage(GL_VERTEX_SHADER, vertexSource, vertexName,
                                "ERROR::SHADER::VERTEX::Compilation failed\n");
    fragmentShader = compileStage(GL_FRAGMENT_SHADER, withDefines(fragmentSource, fragmentDefines),
                                  fragmentName, "ERROR::SHADER::FRAGMENT::Compilation failed\n");

    // Linking runs even after a failed compile, and its failure is reported the same way.
    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::cout << "ERROR::SHADER::PROGRAM::Linking failed\n"
                  << vertexName << " and " << fragmentName << " did not link\n"
                  << infoLog(program, true) << std::endl;
    }

    // Flagged for deletion; the program keeps them alive while they stay attached.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    // Active uniforms are only known once the program is linked, and the sampler loop below relies
    // on this table.
    tabulateUniforms();
    // A shadow sampler left on unit 0 would share it with the first mesh texture, a plain
    // sampler, and no draw of the program would run: it reads its own unit from the start.
    for (const Uniform& uniform : locations) {
        if (uniform.type == GL_SAMPLER_2D_SHADOW) {
            // glUniform1i writes to the current program, so it is bound for the call and unbound
            // after.
            glUseProgram(program);
            glUniform1i(uniform.location, kComparedShadowMapUnit);
            glUseProgram(0);
        }
    }
}

void Shader::tabulateUniforms() {
    GLint count = 0;
    GLint longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // Raising the size to at least 1 gives a usable buffer even when the program reports a longest
    // name of 0.
    std::vector<char> name(static_cast<size_t>(std::max(longest, 1)));
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        GLsizei length = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size,
                           &type, name.data());
        // The returned length is used rather than a terminator, so the string holds exactly the
        // reported name.
        std::string full(name.data(), static_cast<size_t>(length));
        const GLint first = glGetUniformLocation(program, full.c_str());
        if (first < 0) {
            continue; // a uniform of a block, which has no location
        }
        // An array of plain values is listed once, as "name[0]"; each element gets its own name.
        const std::string firstElement = "[0]";
        if (size > 1 && full.size() > firstElement.size() &&
            full.compare(full.size() - firstElement.size(), firstElement.size(), firstElement) == 0) {
            const std::string base = full.substr(0, full.size() - firstElement.size());
            locations.push_back({base, first, type});
            for (GLint element = 1; element < size; ++element) {
                const std::string elementName = base + "[" + std::to_string(element) + "]";
                locations.push_back({elementName, glGetUniformLocation(program, elementName.c_str()), type});
            }
        }
        locations.push_back({std::move(full), first, type});
    }
    // Sorting by name is what lets location use a binary search.
    std::sort(locations.begin(), locations.end());
}

// The paths and sources stay where they were, so each object keeps the text of its own build but
// runs the other's program; each destructor then deletes the program it holds at that point.
void Shader::trade(Shader& other) {
    std::swap(vertexShader, other.vertexShader);
    std::swap(fragmentShader, other.fragmentShader);
    std::swap(program, other.program);
    std::swap(locations, other.locations);
}

GLint Shader::location(const char* name) const {
    // With the saving off, GL is asked on every call and the table is never read.
    if (!game.savings.uniformTable) {
        return glGetUniformLocation(program, name);
    }
    const std::string_view wanted(name);
    const auto found =
        std::lower_bound(locations.begin(), locations.end(), wanted,
                         [](const Uniform& entry, std::string_view key) { return entry.name < key; });
    // lower_bound can land on a longer name, such as "modelView" when looking for "model", so the
    // exact match check is needed to return -1.
    return found != locations.end() && found->name == wanted ? found->location : -1;
}

namespace {

// The value a program holds at a location, as floats or as an integer by the uniform's type.
struct UniformValue {
    // Sixteen floats hold a mat4, the largest float type that writeUniform sends.
    std::array<GLfloat, 16> floats{};
    GLint integer = 0;
};

// Only these types go through the float path; any other type is read and written as a single
// integer.
bool isFloatType(GLenum type) {
    return type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4 ||
           type == GL_FLOAT_MAT4;
}

UniformValue readUniform(GLuint program, GLint location, GLenum type) {
    // Value-initialised, so the fields the type leaves untouched stay zero in both reads, and the
    // memcmp below compares only real differences.
    UniformValue value;
    if (isFloatType(type)) {
        glGetUniformfv(program, location, value.floats.data());
    } else {
        glGetUniformiv(program, location, &value.integer);
    }
    return value;
}

// Writes to the program that is current, so the caller must have bound the target program.
void writeUniform(GLint location, GLenum type, const UniformValue& value) {
    switch (type) {
    case GL_FLOAT:
        glUniform1fv(location, 1, value.floats.data());
        break;
    case GL_FLOAT_VEC2:
        glUniform2fv(location, 1, value.floats.data());
        break;
    case GL_FLOAT_VEC3:
        glUniform3fv(location, 1, value.floats.data());
        break;
    case GL_FLOAT_VEC4:
        glUniform4fv(location, 1, value.floats.data());
        break;
    case GL_FLOAT_MAT4:
        glUniformMatrix4fv(location, 1, GL_FALSE, value.floats.data());
        break;
    default: // int, bool and the samplers' units
        glUniform1i(location, value.integer);
        break;
    }
}

} // namespace

// Only the values that differ are sent: most stay the same from one pass to the next.
void Shader::takeUniformsFrom(const Shader& other) const {
    // The target must be current for writeUniform; the other program is only read by name and
    // location, which needs no binding.
    glUseProgram(program);
    for (const Uniform& uniform : locations) {
        // Locations differ between programs, so the other program's location is found by name;
        // names it lacks are skipped.
        const GLint from = other.location(uniform.name.c_str());
        if (from < 0) {
            continue;
        }
        const UniformValue wanted = readUniform(other.program, from, uniform.type);
        const UniformValue held = readUniform(program, uniform.location, uniform.type);
        if (std::memcmp(&wanted, &held, sizeof wanted) != 0) {
            writeUniform(uniform.location, uniform.type, wanted);
        }
    }
    glUseProgram(0);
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

// Binds the model program for the uniform write, then leaves program 0 current.
void setModelTransparency(const Shader& shaderModel, bool on) {
    shaderModel.use();
    glUniform1f(shaderModel.location("transparencyEnabled"), on ? 1.0f : 0.0f);
    glUseProgram(0);
}

void createShaders() {
    // The paths are relative, so they are resolved against the working directory the game starts
    // in.
    game.shaderModel = new Shader("../shader/model_loadingVert.txt", "../shader/model_loadingFrag.txt");
    game.shaderTerrain = new Shader("../shader/terrainVert.txt", "../shader/terrainFrag.txt");
    game.shaderCubemap = new Shader("../shader/cubemapVert.txt", "../shader/cubemapFrag.txt");
    game.shaderWater = new Shader("../shader/waterVert.txt", "../shader/waterFrag.txt");
    game.shaderDepth = new Shader("../shader/depthVert.txt", "../shader/depthFrag.txt");
    game.shaderText = new Shader("../shader/textVert.txt", "../shader/textFrag.txt");
    game.shaderCoin = new Shader("../shader/coinVert.txt", "../shader/coinFrag.txt");

    // The model program starts with transparency on.
    setModelTransparency(*game.shaderModel, true);

    // The depth and text programs are left out of the lit list.
    game.litShaders = {game.shaderModel, game.shaderTerrain, game.shaderCubemap, game.shaderWater,
                       game.shaderCoin};
}
