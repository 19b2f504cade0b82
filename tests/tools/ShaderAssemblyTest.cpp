// The shader assembler: includes pasted once, defines after the #version line, compile messages
// that point at the right file and line, faults named with their place, and the runtime files
// in the build that are exactly the assembled sources.
#include "ShaderAssembly.hpp"

#include "tests/support/GlContext.hpp"
#include "tests/support/TempDir.hpp"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

// A body that includes a library file, which includes another, which the body includes again.
class ShaderFolder : public ::testing::Test {
protected:
    // Two library files under lib/, the second including the first by its folder-relative path, so
    // a body that includes both reaches common.glsl twice: once directly and once through
    // colour.glsl.
    void SetUp() override {
        std::filesystem::create_directory(dir.file("lib"));
        dir.write("lib/common.glsl", "const float COMMON = 1.0;\n");
        dir.write("lib/colour.glsl", "#include \"lib/common.glsl\"\n"
                                     "vec4 colour() { return vec4(COMMON); }\n");
    }

    // Writes the body as bodyFrag.glsl in the temporary folder and assembles it with that folder
    // as the root, so include paths such as lib/common.glsl resolve against the folder. Each call
    // overwrites the previous body.
    std::string assemble(const std::string& body, const std::vector<ShaderDefine>& defines = {}) {
        dir.write("bodyFrag.glsl", body);
        return assembleShader(dir.path, "bodyFrag.glsl", defines);
    }

    // Returns the message of the ShaderAssemblyError the body raises, and any other exception type
    // passes through. When nothing is thrown, the text "no error" comes back, which makes the
    // caller's search fail and shows in its message.
    std::string errorOf(const std::string& body) {
        try {
            assemble(body);
        } catch (const ShaderAssemblyError& error) {
            return error.what();
        }
        return "no error";
    }

    TempDir dir;
};

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Searching again one character after each match counts overlapping matches, so "aa" occurs
    // twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The driver's compile log of a fragment shader, empty when it compiles.
std::string compileLog(const std::string& source) {
    // Needs a current GL context, so every caller creates a GlContext first. The log buffer is
    // zeroed, so a successful compile returns an empty string, and a longer log is cut to 1023
    // characters.
    const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    char log[1024] = {};
    if (!compiled) {
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    }
    glDeleteShader(shader);
    return log;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(ShaderFolder, IncludesArePastedOnceAndDefinesFollowTheVersionLine) {
    const std::string text = assemble("#version 330 core\n"
                                      "#include \"lib/colour.glsl\"\n"
                                      "#include \"lib/common.glsl\"\n"
                                      "out vec4 FragColor;\n"
                                      "void main() { FragColor = colour() * SCALE; }\n",
                                      {{"UNSHADOWED", ""}, {"SCALE", "0.5"}});

    // rfind from position 0 can only match at the start, so this checks that the version line
    // comes first.
    EXPECT_EQ(text.rfind("#version 330 core\n", 0), 0u) << text;
    const std::size_t unshadowed = text.find("#define UNSHADOWED\n");
    const std::size_t scale = text.find("#define SCALE 0.5\n");
    ASSERT_NE(unshadowed, std::string::npos) << text;
    ASSERT_NE(scale, std::string::npos) << text;
    // The defines must come before the pasted library code for that code to be able to use them.
    EXPECT_LT(scale, text.find("const float COMMON")) << text;
    EXPECT_EQ(occurrences(text, "const float COMMON = 1.0;"), 1u) << text;
    EXPECT_EQ(occurrences(text, "#include"), 0u) << text;

    GlContext context;
    // Only the assembler defines SCALE, so a clean compile shows that the defines reached the
    // driver in a usable place.
    EXPECT_EQ(compileLog(text), "");
}

// The game and its shaders share sizes through a C++ header: its integer constants become
// defines named in capitals; other lines are skipped, and a header without one is a fault.
TEST_F(ShaderFolder, AHeadersIntegerConstantsBecomeDefines) {
    dir.write("slots.hpp", "#pragma once\n"
                           "// constexpr int commentedOut = 5;\n"
                           "constexpr int spotLightSlots = 11;\n"
                           "constexpr float gain = 1.5f;\n"
                           "  constexpr int pointLightSlots = 2; // the lamps\n");
    // Only the two uncommented int constants become defines, in file order. The commented-out line
    // and the float are skipped, while leading spaces and a trailing comment still match. Names go
    // from camel case to capitals split at each capital, e.g. spotLightSlots becomes
    // SPOT_LIGHT_SLOTS.
    const std::vector<ShaderDefine> defines = definesFromConstants(dir.file("slots.hpp"));
    ASSERT_EQ(defines.size(), 2u);
    EXPECT_EQ(defines[0].name, "SPOT_LIGHT_SLOTS");
    EXPECT_EQ(defines[0].value, "11");
    EXPECT_EQ(defines[1].name, "POINT_LIGHT_SLOTS");
    EXPECT_EQ(defines[1].value, "2");

    dir.write("none.hpp", "#pragma once\nconstexpr float gain = 1.5f;\n");
    // A readable header with no integer constant and a header that does not exist both throw.
    EXPECT_THROW(definesFromConstants(dir.file("none.hpp")), ShaderAssemblyError);
    EXPECT_THROW(definesFromConstants(dir.file("missing.hpp")), ShaderAssemblyError);
}

TEST_F(ShaderFolder, CompileMessagesNameTheSourceFileAndLine) {
    dir.write("lib/broken.glsl", "// a library file\n"
                                 "float broken() { return undeclaredInLibrary; }\n");
    struct Case {
        const char* what;
        std::string body;
        std::string place; // source string : line, as the driver prints it
    };
    const Case cases[] = {
        {"in the body before any include",
         "#version 330 core\nout vec4 FragColor;\nvoid main() { FragColor = undeclared; }\n", "0:3("},
        {"in the body after an include",
         "#version 330 core\n#include \"lib/colour.glsl\"\nout vec4 FragColor;\n"
         "void main() { FragColor = undeclared; }\n",
         "0:4("},
        {"in a library file, the third one pasted",
         "#version 330 core\n#include \"lib/colour.glsl\"\n#include \"lib/broken.glsl\"\n"
         "out vec4 FragColor;\nvoid main() { FragColor = vec4(broken()); }\n",
         "3:2("},
    };
    GlContext context;
    for (const Case& c : cases) {
        const std::string text = assemble(c.body);
        const std::string log = compileLog(text);
        EXPECT_NE(log.find(c.place), std::string::npos) << c.what << "\n" << log << text;
    }
}

TEST_F(ShaderFolder, FaultsNameTheirFileAndLine) {
    struct Case {
        std::string body;
        std::string message;
    };
    const Case cases[] = {
        {"#version 330 core\nvoid main() {}\n#include \"lib/missing.glsl\"\n",
         "bodyFrag.glsl:3: cannot read"},
        {"#version 330 core\n#include <lib/common.glsl>\n", "bodyFrag.glsl:2: an include names its file"},
        {"#include \"lib/common.glsl\"\n#version 330 core\n", "bodyFrag.glsl:1: a program body starts with"},
    };
    for (const Case& c : cases) {
        const std::string error = errorOf(c.body);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ShaderAssembly, TheGameReadsTheAssembledSources) {
    const std::filesystem::path sources = std::filesystem::path(UMBRA_SOURCE_ROOT) / "shader";
    const std::filesystem::path runtime = std::filesystem::path(UMBRA_RUNTIME_ROOT) / "shader";
    std::set<std::string> bodies;
    // directory_iterator does not descend into subfolders, and the extension test drops the lib
    // folder, so only program bodies are collected by stem.
    for (const auto& entry : std::filesystem::directory_iterator(sources)) {
        if (entry.path().extension() == ".glsl") {
            bodies.insert(entry.path().stem().string());
        }
    }
    std::set<std::string> runtimeFiles;
    // Every entry counts here whatever its extension, so any extra runtime file breaks the
    // equality below.
    for (const auto& entry : std::filesystem::directory_iterator(runtime)) {
        runtimeFiles.insert(entry.path().stem().string());
    }
    EXPECT_EQ(bodies.size(), 14u);
    EXPECT_EQ(runtimeFiles, bodies);
    const std::vector<ShaderDefine> lightSlots =
        definesFromConstants(std::string(UMBRA_SOURCE_ROOT) + "/render/LightSlots.hpp");
    // Each runtime .txt must equal, byte for byte, its body assembled with the LightSlots.hpp
    // defines. readFile reads in binary mode, so line endings are compared as stored.
    for (const std::string& name : bodies) {
        EXPECT_EQ(readFile(runtime / (name + ".txt")),
                  assembleShader(sources.string(), name + ".glsl", lightSlots))
            << name;
    }
}
