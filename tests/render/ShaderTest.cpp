/*
 * Builds Shader objects from temporary GLSL files under a throwaway GL context and checks what
 * they print to stdout: nothing on success, and for a missing file or a syntax error the stage and
 * link messages in order. Two tests start the game up to its shader step to check the lit program
 * list and that location() agrees with GL with uniformTable on and off. The last builds one
 * fragment file twice, once with a define, to check that takeUniformsFrom carries values from one
 * program to the other.
 */
#include "render/Shader.hpp"

#include "app/GameState.hpp"

#include "tests/support/GlContext.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/StartedGame.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Smallest vertex and fragment stages that compile and link together; tests write them to
// temporary files because Shader is built from paths.
const char* const kVertex = R"(#version 330 core
layout (location = 0) in vec3 aPos;
void main() { gl_Position = vec4(aPos, 1.0); }
)";

const char* const kFragment = R"(#version 330 core
out vec4 FragColor;
void main() { FragColor = vec4(1.0); }
)";

// The shader is destroyed only after the captured text is taken, so the returned string holds what
// the constructor printed, not the destructor.
std::string buildCapturingStdout(const std::string& vertex, const std::string& fragment) {
    ::testing::internal::CaptureStdout();
    Shader shader(vertex.c_str(), fragment.c_str());
    return ::testing::internal::GetCapturedStdout();
}

} // namespace

TEST(Shader, ValidFilesLinkSilently) {
    GlContext context;
    TempDir dir;
    const std::string vertex = dir.write("okVert.txt", kVertex);
    const std::string fragment = dir.write("okFrag.txt", kFragment);
    ::testing::internal::CaptureStdout();
    {
        // Built inside a block so the destructor runs before the capture is read; its output, if
        // any, must also be empty.
        Shader shader(vertex.c_str(), fragment.c_str());
        GLint linked = 0;
        glGetProgramiv(shader.program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        EXPECT_NE(shader.vertexShader, 0u);
        EXPECT_NE(shader.fragmentShader, 0u);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(Shader, AMissingVertexFileIsNamedAndItsEmptyStageFails) {
    GlContext context;
    TempDir dir;
    const std::string fragment = dir.write("okFrag.txt", kFragment);
    const std::string missing = dir.file("missingVert.txt");
    const std::string out = buildCapturingStdout(missing, fragment);
    // rfind starting at position 0 matches only at the very start, so the read error, with the
    // system's message for the missing path, must be the first thing printed.
    EXPECT_EQ(out.rfind("ERROR::SHADER::File could not benn read sucessfully!\n" + missing +
                            " cannot be read: No such file or directory\n",
                        0),
              0u)
        << out;
    EXPECT_NE(out.find(missing + " did not compile\n"), std::string::npos) << out;
    // The empty vertex stage may be reported at compile or at link, so either message is accepted;
    // the fragment stage must not be reported at all.
    const bool vertexOrLink = out.find("ERROR::SHADER::VERTEX::Compilation failed\n") != std::string::npos ||
                              out.find("ERROR::SHADER::PROGRAM::Linking failed\n") != std::string::npos;
    EXPECT_TRUE(vertexOrLink) << out;
    EXPECT_EQ(out.find("FRAGMENT"), std::string::npos) << out;
}

TEST(Shader, FragmentSyntaxErrorReportsOnlyFragmentAndLink) {
    GlContext context;
    TempDir dir;
    const std::string vertex = dir.write("okVert.txt", kVertex);
    const std::string fragment =
        dir.write("badFrag.txt", "#version 330 core\nout vec4 c;\nvoid main() { c = ; }\n");
    const std::string out = buildCapturingStdout(vertex, fragment);
    const size_t fragmentAt = out.find("ERROR::SHADER::FRAGMENT::Compilation failed\n");
    const size_t linkAt = out.find("ERROR::SHADER::PROGRAM::Linking failed\n");
    ASSERT_NE(fragmentAt, std::string::npos) << out;
    ASSERT_NE(linkAt, std::string::npos) << out;
    EXPECT_LT(fragmentAt, linkAt);
    // The gap between the two messages must be longer than the fragment message itself, which
    // holds only if the driver's log was printed between them.
    EXPECT_GT(linkAt - fragmentAt, std::string("ERROR::SHADER::FRAGMENT::Compilation failed\n").size())
        << "the driver's log follows the message";
    EXPECT_EQ(out.find("VERTEX"), std::string::npos) << out;
}

TEST(Shader, TheGameProgramsBuildWithTheLitListInOrder) {
    StartedGame started(StartupStep::Shaders);
    EXPECT_EQ(started.output, "") << "every game shader compiles and links";

    // The lit list has five programs in a fixed order: model, terrain, cubemap, water, coin.
    ASSERT_EQ(game.litShaders.size(), 5u);
    EXPECT_EQ(game.litShaders[0], game.shaderModel);
    EXPECT_EQ(game.litShaders[1], game.shaderTerrain);
    EXPECT_EQ(game.litShaders[2], game.shaderCubemap);
    EXPECT_EQ(game.litShaders[3], game.shaderWater);
    EXPECT_EQ(game.litShaders[4], game.shaderCoin);

    // After startup the model program holds transparencyEnabled at 1, and no program is left in
    // use.
    EXPECT_EQ(uniformFloat(*game.shaderModel, "transparencyEnabled"), 1.0f);
    EXPECT_EQ(currentProgram(), 0);
}

// The location table answers for every element of the game's lit programs as GL does by name,
// and -1 for a name a program does not use; with the table off, GL is asked every time.
TEST(Shader, TheLocationTableAnswersAsGlDoesByName) {
    StartedGame started(StartupStep::Shaders);
    for (const Shader* shader : game.litShaders) {
        // Names cover plain uniforms, struct fields inside arrays, a name no program declares and
        // an index past the last one the test probes as present.
        for (const std::string& name :
             {std::string("view"), std::string("model"), std::string("spotLights[10].outerAngle"),
              std::string("pointLights[1].quadratic"), std::string("directionalLights[0].direction"),
              std::string("noSuchUniform"), std::string("spotLights[11].position")}) {
            for (bool table : {true, false}) {
                // location() reads uniformTable on each call, so flipping it switches the lookup
                // path between the two checks.
                game.savings.uniformTable = table;
                EXPECT_EQ(shader->location(name.c_str()), glGetUniformLocation(shader->program, name.c_str()))
                    << name << (table ? " from the table" : " by name");
            }
        }
    }
    // Equality with GL alone would pass if both answered -1, so these pin that a deep array field
    // is found and an unknown name is not.
    EXPECT_NE(game.shaderModel->location("spotLights[10].outerAngle"), -1);
    EXPECT_EQ(game.shaderModel->location("noSuchUniform"), -1);
}

// A program built again with a define differs where the define decides, and takes over the
// values the other program holds.
TEST(Shader, ASecondBuildTakesADefineAndTheFirstBuildsValues) {
    GlContext context;
    TempDir dir;
    const std::string vertex = dir.write("okVert.txt", kVertex);
    const std::string fragment = dir.write("pickFrag.txt", R"(#version 330 core
uniform vec3 tint;
uniform mat4 turn;
uniform float plain[2];
uniform int unit;
out vec4 FragColor;
void main() {
#ifdef WITHOUT_TINT
    FragColor = vec4(turn[0].x + plain[1] + float(unit));
#else
    FragColor = vec4(tint, turn[0].x + plain[1] + float(unit));
#endif
}
)");
    const Shader first(vertex.c_str(), fragment.c_str());
    // The third argument lists defines; with WITHOUT_TINT, tint is never used, the compiler drops
    // it and its location is -1.
    const Shader second(vertex.c_str(), fragment.c_str(), {"WITHOUT_TINT"});
    EXPECT_NE(first.location("tint"), -1);
    EXPECT_EQ(second.location("tint"), -1);
    // The define changes the compiled source but not the recorded fragment path.
    EXPECT_EQ(second.fragmentPath, fragment);

    // glUniform calls write to the program in use, so first must be current before its values are
    // set.
    first.use();
    glUniform3f(first.location("tint"), 1, 2, 3);
    glm::mat4 turn(0.0f);
    turn[0].x = 4.0f;
    glUniformMatrix4fv(first.location("turn"), 1, GL_FALSE, &turn[0][0]);
    glUniform1f(first.location("plain[1]"), 5.0f);
    glUniform1i(first.location("unit"), 6);
    // Copies turn, plain[1] and unit into second, which declares all three, and must leave no
    // program current afterwards.
    second.takeUniformsFrom(first);
    EXPECT_EQ(currentProgram(), 0);
    EXPECT_EQ(uniformMatrix(second, "turn"), turn);
    EXPECT_EQ(uniformFloat(second, "plain[1]"), 5.0f);
    EXPECT_EQ(uniformInt(second, "unit"), 6);
}
