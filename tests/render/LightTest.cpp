/*
 * Tests the light classes against two probe programs compiled from the sources below and
 * registered as the game's lit programs. A light's setters only record what changed;
 * sendLightChanges writes those members into every program in game.litShaders and leaves program 0
 * bound. fillWithSentinel seeds one array element with -7, and sentMembers reports which members
 * no longer hold it while checking that both probes agree. Further tests cover the order of
 * rotations, how inner and outer angles hold each other in, per-kind indices and live counts, the
 * report printed for a light beyond its kind's slots, and the lights and array sizes the game's
 * start-up produces.
 */
#include "render/DirectionalLight.hpp"
#include "render/LightSlots.hpp"
#include "render/PointLight.hpp"
#include "render/Shader.hpp"
#include "render/SpotLight.hpp"

#include "app/GameState.hpp"

#include "tests/support/ExpectNear.hpp"
#include "tests/support/GlContext.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/StartedGame.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A program whose three light arrays all carry every member any kind could send, each one
// used, so that a member a light must not send can be watched for.
const char* const kProbeVertex = R"(#version 330 core
layout (location = 0) in vec3 aPos;
void main() { gl_Position = vec4(aPos, 1.0); }
)";

// Every member of every element feeds the output sum, so the GLSL compiler keeps them all active;
// a member the shader did not use could be dropped and then have no location to set or read.
const char* const kProbeFragment = R"(#version 330 core
struct Probe {
    vec3 position; vec3 direction; vec3 ambient; vec3 diffuse; vec3 specular;
    float constant; float linear; float quadratic; float innerAngle; float outerAngle;
};
uniform Probe directionalLights[2];
uniform Probe pointLights[2];
uniform Probe spotLights[2];
out vec4 FragColor;
float total(Probe p) {
    return dot(p.position + p.direction + p.ambient + p.diffuse + p.specular, vec3(1.0))
         + p.constant + p.linear + p.quadratic + p.innerAngle + p.outerAngle;
}
void main() {
    float sum = 0.0;
    for (int i = 0; i < 2; ++i)
        sum += total(directionalLights[i]) + total(pointLights[i]) + total(spotLights[i]);
    FragColor = vec4(sum);
}
)";

// Members are split by their GLSL type because vec3 and float members are written and read with
// different GL calls.
const char* const kVec3Members[] = {".position", ".direction", ".ambient", ".diffuse", ".specular"};
const char* const kFloatMembers[] = {".constant", ".linear", ".quadratic", ".innerAngle", ".outerAngle"};
// A member still equal to this after a send is taken as not written, so no value the tests expect
// a light to send may equal -7.
constexpr float kSentinel = -7.0f;

class LightTest : public ::testing::Test {
protected:
    // Replacing game with a fresh GameState empties its lit program list and resets its other
    // state, so nothing from an earlier test carries over; two probes are registered so the tests
    // can see a send reach every lit program and not only the first.
    void SetUp() override {
        game = GameState{};
        const std::string vertex = dir.write("probeVert.txt", kProbeVertex);
        const std::string fragment = dir.write("probeFrag.txt", kProbeFragment);
        probes.emplace_back(std::make_unique<Shader>(vertex.c_str(), fragment.c_str()));
        probes.emplace_back(std::make_unique<Shader>(vertex.c_str(), fragment.c_str()));
        for (auto& probe : probes) {
            game.litShaders.push_back(probe.get());
        }
    }

    // Writes the sentinel into every member of one array element of every probe.
    void fillWithSentinel(const std::string& prefix) {
        for (auto& probe : probes) {
            // glUniform writes into the program currently in use, so each probe must be bound
            // before its members are set.
            glUseProgram(probe->program);
            for (const char* member : kVec3Members) {
                glUniform3f(uniformLocation(*probe, prefix + member), kSentinel, kSentinel, kSentinel);
            }
            for (const char* member : kFloatMembers) {
                glUniform1f(uniformLocation(*probe, prefix + member), kSentinel);
            }
        }
        // Unbinding leaves program 0 current, the same state the tests require sendLightChanges to
        // leave behind.
        glUseProgram(0);
    }

    // The members of one element that no longer hold the sentinel, the same in every probe.
    std::set<std::string> sentMembers(const std::string& prefix) {
        std::set<std::string> sent;
        for (const char* member : kVec3Members) {
            // The first probe alone decides which members were sent; the other probes are only
            // compared against it below.
            if (uniformVec3(*probes[0], prefix + member) != glm::vec3(kSentinel)) {
                sent.insert(member);
            }
        }
        for (const char* member : kFloatMembers) {
            if (uniformFloat(*probes[0], prefix + member) != kSentinel) {
                sent.insert(member);
            }
        }
        // vec3 members are compared within 1e-5 and floats exactly, and each failure names its
        // member through the prefix and member string.
        for (size_t i = 1; i < probes.size(); ++i) {
            for (const char* member : kVec3Members) {
                expectNear(uniformVec3(*probes[i], prefix + member), uniformVec3(*probes[0], prefix + member),
                           1e-5f, prefix + member);
            }
            for (const char* member : kFloatMembers) {
                EXPECT_EQ(uniformFloat(*probes[i], prefix + member),
                          uniformFloat(*probes[0], prefix + member))
                    << prefix + member;
            }
        }
        return sent;
    }

    // Members are destroyed in reverse order, so the Shader objects in probes go first while this
    // context still exists.
    GlContext context;
    TempDir dir;
    std::vector<std::unique_ptr<Shader>> probes;
};

using Members = std::set<std::string>;

// A light only marks what it holds; the drawing's send writes it into the programs.
TEST_F(LightTest, ANewLightSendsExactlyTheMembersOfItsKindToEveryLitProgramWhenTheChangesAreSent) {
    // Element 0 of all three arrays is seeded before any light exists, so whatever is found there
    // later was written by the send.
    fillWithSentinel("directionalLights[0]");
    fillWithSentinel("pointLights[0]");
    fillWithSentinel("spotLights[0]");

    DirectionalLight directional(glm::vec3(1, 2, 3), glm::vec3(0), glm::vec3(0.1f), glm::vec3(0.2f),
                                 glm::vec3(0.3f), glm::vec3(1, -1, 0));
    // Making a light must leave no program bound, which is consistent with the constructor making
    // no GL call.
    EXPECT_EQ(currentProgram(), 0);
    PointLight point(glm::vec3(4, 5, 6), glm::vec3(0.1f), glm::vec3(0.2f), glm::vec3(0.3f), 0.5f, 0.1f, 0.1f);
    SpotLight spot(glm::vec3(7, 8, 9), glm::vec3(0), glm::vec3(0.1f), glm::vec3(0.2f), glm::vec3(0.3f),
                   glm::vec3(0, 0, 1), 1.0f, 0.05f, 0.01f, 15.0f, 25.0f);
    // Three lights have been made but nothing sent yet, so the sentinel must still sit in every
    // spot member.
    EXPECT_EQ(sentMembers("spotLights[0]"), Members{}) << "nothing sent before the drawing sends it";

    sendLightChanges();
    EXPECT_EQ(currentProgram(), 0);
    // A directional light sends no attenuation and no angles; a point light sends no direction and
    // no angles; only the spot light sends all ten members.
    EXPECT_EQ(sentMembers("directionalLights[0]"),
              (Members{".position", ".direction", ".ambient", ".diffuse", ".specular"}));
    EXPECT_EQ(sentMembers("pointLights[0]"), (Members{".position", ".ambient", ".diffuse", ".specular",
                                                      ".constant", ".linear", ".quadratic"}));
    EXPECT_EQ(sentMembers("spotLights[0]"),
              (Members{".position", ".direction", ".ambient", ".diffuse", ".specular", ".constant", ".linear",
                       ".quadratic", ".innerAngle", ".outerAngle"}));

    for (auto& probe : probes) {
        const Shader& program = *probe;
        expectNear(uniformVec3(program, "directionalLights[0].position"), glm::vec3(1, 2, 3), 1e-5f,
                   "position");
        expectNear(uniformVec3(program, "directionalLights[0].direction"), glm::vec3(1, -1, 0), 1e-5f,
                   "direction");
        expectNear(uniformVec3(program, "pointLights[0].specular"), glm::vec3(0.3f), 1e-5f, "specular");
        EXPECT_FLOAT_EQ(uniformFloat(program, "pointLights[0].constant"), 0.5f);
        EXPECT_FLOAT_EQ(uniformFloat(program, "spotLights[0].quadratic"), 0.01f);
        // Angles are sent as cosines, so the 15 and 25 degrees given to the constructor arrive as
        // cos 15° ≈ 0.966 and cos 25° ≈ 0.906.
        EXPECT_NEAR(uniformFloat(program, "spotLights[0].innerAngle"), std::cos(glm::radians(15.0f)), 1e-6f);
        EXPECT_NEAR(uniformFloat(program, "spotLights[0].outerAngle"), std::cos(glm::radians(25.0f)), 1e-6f);
    }
}

// One operation on a light, the array element it should touch and the exact set of members it
// should send; name labels the failures through SCOPED_TRACE.
struct OperationCase {
    const char* name;
    std::function<void(DirectionalLight&, PointLight&, SpotLight&)> operation;
    const char* prefix;
    Members sent;
};

// All three lights are built at the start, so each is index 0 of its own kind and every case reads
// element 0.
TEST_F(LightTest, EveryOperationSendsOnlyWhatItChanged) {
    DirectionalLight directional(glm::vec3(0), glm::vec3(0), glm::vec3(0.1f), glm::vec3(0.2f),
                                 glm::vec3(0.3f), glm::vec3(1, -1, 0));
    PointLight point(glm::vec3(0), glm::vec3(0.1f), glm::vec3(0.2f), glm::vec3(0.3f), 0.5f, 0.1f, 0.1f);
    SpotLight spot(glm::vec3(0), glm::vec3(0), glm::vec3(0.1f), glm::vec3(0.2f), glm::vec3(0.3f),
                   glm::vec3(0, 0, 1), 1.0f, 0.05f, 0.01f, 15.0f, 25.0f);
    const glm::vec3 v(1, 2, 3);
    using D = DirectionalLight&;
    using P = PointLight&;
    using S = SpotLight&;
    const std::vector<OperationCase> cases = {
        {"directional setPosition",
         [&](D d, P, S) { d.setPosition(v); },
         "directionalLights[0]",
         {".position"}},
        {"directional setRotation",
         [&](D d, P, S) { d.setRotation(v); },
         "directionalLights[0]",
         {".direction"}},
        {"directional rotate", [&](D d, P, S) { d.rotate(v, 2); }, "directionalLights[0]", {".direction"}},
        {"directional translate",
         [&](D d, P, S) { d.translate(v, 2); },
         "directionalLights[0]",
         {".position"}},
        {"directional setAmbient", [&](D d, P, S) { d.setAmbient(v); }, "directionalLights[0]", {".ambient"}},
        {"directional changeSpecular",
         [&](D d, P, S) { d.changeSpecular(v, 2); },
         "directionalLights[0]",
         {".specular"}},
        {"directional setDirection",
         [&](D d, P, S) { d.setDirection(v); },
         "directionalLights[0]",
         {".direction"}},
        {"directional changeDirection",
         [&](D d, P, S) { d.changeDirection(v, 2); },
         "directionalLights[0]",
         {".direction"}},
        {"directional attenuation",
         [&](D d, P, S) {
             // A directional light sends no attenuation members, so all six attenuation setters
             // together must send nothing.
             d.setConstant(2);
             d.setLinear(2);
             d.setQuadratic(2);
             d.changeConstant(1, 1);
             d.changeLinear(1, 1);
             d.changeQuadratic(1, 1);
         },
         "directionalLights[0]",
         {}},
        {"point turning",
         [&](D, P p, S) {
             // A point light has no direction member, so turning it must send nothing.
             p.setRotation(v);
             p.rotate(v, 2);
         },
         "pointLights[0]",
         {}},
        {"point setDiffuse", [&](D, P p, S) { p.setDiffuse(v); }, "pointLights[0]", {".diffuse"}},
        {"point changeAmbient", [&](D, P p, S) { p.changeAmbient(v, 2); }, "pointLights[0]", {".ambient"}},
        {"point setConstant", [&](D, P p, S) { p.setConstant(2); }, "pointLights[0]", {".constant"}},
        {"point changeLinear", [&](D, P p, S) { p.changeLinear(1, 2); }, "pointLights[0]", {".linear"}},
        {"point setQuadratic", [&](D, P p, S) { p.setQuadratic(2); }, "pointLights[0]", {".quadratic"}},
        {"spot setSpecular", [&](D, P, S s) { s.setSpecular(v); }, "spotLights[0]", {".specular"}},
        {"spot changeDiffuse", [&](D, P, S s) { s.changeDiffuse(v, 2); }, "spotLights[0]", {".diffuse"}},
        {"spot setRotation", [&](D, P, S s) { s.setRotation(v); }, "spotLights[0]", {".direction"}},
        {"spot rotate", [&](D, P, S s) { s.rotate(v, 2); }, "spotLights[0]", {".direction"}},
        {"spot translate", [&](D, P, S s) { s.translate(v, 2); }, "spotLights[0]", {".position"}},
        {"spot setLinear", [&](D, P, S s) { s.setLinear(2); }, "spotLights[0]", {".linear"}},
        {"spot changeConstant", [&](D, P, S s) { s.changeConstant(1, 2); }, "spotLights[0]", {".constant"}},
        {"spot changeQuadratic",
         [&](D, P, S s) { s.changeQuadratic(1, 2); },
         "spotLights[0]",
         {".quadratic"}},
        {"spot setDirection", [&](D, P, S s) { s.setDirection(v); }, "spotLights[0]", {".direction"}},
        {"spot changeDirection",
         [&](D, P, S s) { s.changeDirection(v, 2); },
         "spotLights[0]",
         {".direction"}},
        {"spot setInnerAngle", [&](D, P, S s) { s.setInnerAngle(10); }, "spotLights[0]", {".innerAngle"}},
        {"spot changeInnerAngle",
         [&](D, P, S s) { s.changeInnerAngle(-1, 2); },
         "spotLights[0]",
         {".innerAngle"}},
        {"spot setOuterAngle", [&](D, P, S s) { s.setOuterAngle(40); }, "spotLights[0]", {".outerAngle"}},
        {"spot changeOuterAngle",
         [&](D, P, S s) { s.changeOuterAngle(1, 2); },
         "spotLights[0]",
         {".outerAngle"}},
    };
    // This first send flushes everything the constructors marked, so each case below sees only the
    // members its own operation changed.
    sendLightChanges();
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The sentinel is written again for every case, so members sent by the case before do not
        // count towards this one.
        fillWithSentinel(c.prefix);
        c.operation(directional, point, spot);
        // Between the operation and the send, the programs must still hold the sentinel
        // everywhere.
        EXPECT_EQ(sentMembers(c.prefix), Members{}) << "an operation makes no GL call";
        sendLightChanges();
        EXPECT_EQ(currentProgram(), 0);
        // The cases run in order on the same three lights, so each operation starts from the
        // values the earlier cases left.
        EXPECT_EQ(sentMembers(c.prefix), c.sent);
    }
}

// The programs keep what a light sent until it sends another value, so a value equal to the
// member's is not sent again (the eyes set their colour every frame); without the uniform
// table's saving every value is sent, as before.
TEST_F(LightTest, AValueThatDidNotChangeIsNotSentAgain) {
    SpotLight spot(glm::vec3(7, 8, 9), glm::vec3(0), glm::vec3(0.1f), glm::vec3(0.2f), glm::vec3(0.3f),
                   glm::vec3(0, 0, 1), 1.0f, 0.05f, 0.01f, 15.0f, 25.0f);
    // Every setter here is given the value the member already holds: the constructor's position,
    // diffuse, linear and angles, and the light's current direction.
    const auto sameAgain = [&spot] {
        spot.setPosition(glm::vec3(7, 8, 9));
        spot.setDiffuse(glm::vec3(0.2f));
        spot.setLinear(0.05f);
        spot.setDirection(spot.direction);
        spot.setInnerAngle(15.0f);
        spot.setOuterAngle(25.0f);
    };
    // The send writes the constructor's values into the programs; the sentinel fill that follows
    // replaces them in the programs only, so any member that is sent again would remove the
    // sentinel and show up in sentMembers.
    sendLightChanges();
    fillWithSentinel("spotLights[0]");
    sameAgain();
    sendLightChanges();
    EXPECT_EQ(sentMembers("spotLights[0]"), Members{});

    // With this saving turned off, every setter call is sent even when its value equals the
    // member's current one, so all six members lose the sentinel.
    game.savings.uniformTable = false;
    sameAgain();
    sendLightChanges();
    EXPECT_EQ(sentMembers("spotLights[0]"),
              (Members{".position", ".diffuse", ".linear", ".direction", ".innerAngle", ".outerAngle"}));
}

TEST_F(LightTest, SentValuesFollowTheOperations) {
    PointLight point(glm::vec3(1, 1, 1), glm::vec3(0), glm::vec3(0), glm::vec3(0), 0.5f, 0.1f, 0.1f);
    // A change is the delta scaled by the second argument and added on: 0.1 + 0.2 × 0.5 = 0.2 for
    // this point light, and 0 + 0.2 × 0.5 = 0.1 for the spot light below.
    point.changeLinear(0.2f, 0.5f);
    EXPECT_NEAR(point.linear, 0.2f, 1e-6f);
    // Half of (-9, 20, 0) is (-4.5, 10, 0), which moves (1, 1, 1) to (-3.5, 11, 1).
    point.translate(glm::vec3(-9, 20, 0), 0.5f);
    expectNear(point.position, glm::vec3(-3.5f, 11, 1), 1e-5f, "moved by half the vector");
    point.changeDiffuse(glm::vec3(1, 0, 0.5f), 0.5f);

    SpotLight spot(glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(1, 0, 0),
                   1.0f, 0.0f, 0.0f, 10.0f, 80.0f);
    spot.changeLinear(0.2f, 0.5f);
    EXPECT_NEAR(spot.linear, 0.1f, 1e-6f);
    // 60 degrees lies below the outer angle of 80, so it is kept as given and arrives as cos 60° =
    // 0.5.
    spot.setInnerAngle(60.0f);

    sendLightChanges();
    for (auto& probe : probes) {
        const Shader& program = *probe;
        EXPECT_NEAR(uniformFloat(program, "pointLights[0].linear"), 0.2f, 1e-6f);
        expectNear(uniformVec3(program, "pointLights[0].position"), glm::vec3(-3.5f, 11, 1), 1e-5f,
                   "position");
        expectNear(uniformVec3(program, "pointLights[0].diffuse"), glm::vec3(0.5f, 0, 0.25f), 1e-5f,
                   "diffuse");
        EXPECT_NEAR(uniformFloat(program, "spotLights[0].linear"), 0.1f, 1e-6f);
        EXPECT_NEAR(uniformFloat(program, "spotLights[0].innerAngle"), 0.5f, 1e-6f)
            << "a cosine, not degrees";
    }
    // The light keeps the angle in degrees even though the programs receive its cosine.
    EXPECT_EQ(spot.innerAngle, 60.0f) << "kept in degrees";
}

TEST_F(LightTest, RotationTurnsTheBaseDirectionZThenYThenXOrder) {
    struct Case {
        glm::vec3 degrees;
        glm::vec3 base;
        glm::vec3 expected;
    };
    // 90 degrees about y turns (1, 0, 0) to (0, 0, -1); 50 degrees about x turns (0, 0, 1) to (0,
    // -sin 50°, cos 50°); a zero rotation leaves the base unchanged, even when it is not of unit
    // length.
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{50, 0, 0}, {0, 0, 1}, {0, -0.76604444f, 0.64278761f}},
        // About x first (no effect on this base), then about z: a turn about z first and x
        // second would give (0, 0, 1).
        {{90, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1, -1, 0}, {1, -1, 0}},
    };
    for (const Case& c : cases) {
        DirectionalLight directional(glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0),
                                     c.base);
        directional.setRotation(c.degrees);
        sendLightChanges();
        expectNear(directional.direction, c.expected, 1e-5f, "directional setRotation");
        expectNear(uniformVec3(*probes[1], directional.uniformPrefix + ".direction"), c.expected, 1e-5f,
                   "uploaded direction");

        // The second constructor argument is the rotation in degrees, so a spot light built with
        // it must already face the turned direction.
        SpotLight spot(glm::vec3(0), c.degrees, glm::vec3(0), glm::vec3(0), glm::vec3(0), c.base, 1, 0, 0, 10,
                       20);
        expectNear(spot.direction, c.expected, 1e-5f, "spot built turned");

        SpotLight turned(glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0), c.base, 1, 0,
                         0, 10, 20);
        // rotate adds the degrees scaled by the factor, so twice the angles at half rate equals
        // setRotation with the angles themselves.
        turned.rotate(c.degrees * 2.0f, 0.5f);
        expectNear(turned.direction, c.expected, 1e-5f, "spot rotate");
        expectNear(turned.rotation, glm::radians(c.degrees), 1e-5f, "stored in radians");
    }
}

TEST_F(LightTest, InnerAngleNeverExceedsOuterAngle) {
    // The constructor receives inner 30 and outer 20; the outer angle is raised to the inner, so
    // both end at 30.
    SpotLight spot(glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0, 0, 1),
                   1, 0, 0, 30, 20);
    EXPECT_EQ(spot.innerAngle, 30.0f);
    EXPECT_EQ(spot.outerAngle, 30.0f) << "built with inner 30 and outer 20";
    // An outer angle below the inner one and an inner angle above the outer one are both held back
    // to 30, and the programs receive cos 30° for each.
    spot.setOuterAngle(10);
    EXPECT_EQ(spot.outerAngle, 30.0f);
    spot.setInnerAngle(45);
    EXPECT_EQ(spot.innerAngle, 30.0f);
    sendLightChanges();
    const float cos30 = std::cos(glm::radians(30.0f));
    EXPECT_NEAR(uniformFloat(*probes[0], "spotLights[0].innerAngle"), cos30, 1e-6f);
    EXPECT_NEAR(uniformFloat(*probes[0], "spotLights[0].outerAngle"), cos30, 1e-6f);

    spot.setOuterAngle(40);
    // 30 + 10 × 2 = 50 exceeds the outer angle of 40 and is lowered to 40; then 30 − 10 = 30 would
    // fall below the inner 40, so the outer angle is raised to 40.
    spot.changeInnerAngle(10, 2);
    EXPECT_EQ(spot.innerAngle, 40.0f) << "raised past the outer angle, lowered to it";
    spot.changeOuterAngle(-5, 2);
    EXPECT_EQ(spot.outerAngle, 40.0f) << "lowered past the inner angle, raised to it";
    spot.changeInnerAngle(-5, 2);
    spot.changeOuterAngle(5, 2);
    EXPECT_EQ(spot.innerAngle, 30.0f);
    EXPECT_EQ(spot.outerAngle, 50.0f);
}

TEST_F(LightTest, EachKindNumbersItsLiveLightsFromZero) {
    // The first spot light is made on the heap so it can be deleted partway through and the live
    // count seen to drop.
    auto* firstSpot = new SpotLight(glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0),
                                    glm::vec3(0, 0, 1), 1, 0, 0, 10, 20);
    SpotLight secondSpot(glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0),
                         glm::vec3(0, 0, 1), 1, 0, 0, 10, 20);
    PointLight point(glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0), 1, 0, 0);
    DirectionalLight directional(glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(0),
                                 glm::vec3(0, -1, 0));
    EXPECT_EQ(firstSpot->index, 0);
    EXPECT_EQ(secondSpot.index, 1);
    EXPECT_EQ(secondSpot.uniformPrefix, "spotLights[1]");
    EXPECT_EQ(point.uniformPrefix, "pointLights[0]");
    EXPECT_EQ(directional.uniformPrefix, "directionalLights[0]");
    // count is static and counts the live lights of a kind, so these expectations rely on every
    // light from earlier tests having been destroyed.
    EXPECT_EQ(SpotLight::count, 2);
    // The light refers to the game's list of lit programs rather than holding a copy of it.
    EXPECT_EQ(secondSpot.shaders, &game.litShaders);
    delete firstSpot;
    // Deleting one spot light leaves the other kinds' counts unchanged.
    EXPECT_EQ(SpotLight::count, 1);
    EXPECT_EQ(PointLight::count, 1);
    EXPECT_EQ(DirectionalLight::count, 1);
}

// A light beyond the slots of its kind would silently light nothing; it is reported when it is
// made, once, and the lights within the slots say nothing.
TEST_F(LightTest, ALightBeyondTheShadersArraysIsReportedWhenItIsMade) {
    const auto makeSpot = [] {
        return std::make_unique<SpotLight>(glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(1),
                                           glm::vec3(0), glm::vec3(0, 0, 1), 1, 0, 0, 10, 20);
    };
    const auto makePoint = [] {
        return std::make_unique<PointLight>(glm::vec3(0), glm::vec3(0), glm::vec3(1), glm::vec3(0), 1, 0, 0);
    };
    std::vector<std::unique_ptr<Light>> lights;
    // The report goes to standard output, so it is captured and compared as text.
    testing::internal::CaptureStdout();
    for (int i = 0; i < spotLightSlots; ++i) {
        lights.push_back(makeSpot());
    }
    for (int i = 0; i < pointLightSlots; ++i) {
        lights.push_back(makePoint());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "as many lights as the shaders hold";

    testing::internal::CaptureStdout();
    // Filling every slot of both kinds prints nothing; the twelfth spot light gets index 11 and
    // the third point light index 2, each the first past its kind's slots, so each is reported
    // once.
    lights.push_back(makeSpot());
    lights.push_back(makePoint());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR::LIGHT::spotLights[11] lies beyond the 11 lights of its kind that the shaders hold: it "
              "lights nothing\n"
              "ERROR::LIGHT::pointLights[2] lies beyond the 2 lights of its kind that the shaders hold: it "
              "lights nothing\n");
}

TEST(GameLights, StartupLightsTheLitProgramsAndShutdownReleasesThem) {
    // Runs the game's start-up up to and including its lights, which sets game.directionalLight
    // and the two point lights.
    auto started = std::make_unique<StartedGame>(StartupStep::Lights);
    ASSERT_NE(game.directionalLight, nullptr);
    ASSERT_NE(game.pointLight1, nullptr);
    ASSERT_NE(game.pointLight2, nullptr);
    EXPECT_EQ(game.pointLight1->index, 0);
    EXPECT_EQ(game.pointLight2->index, 1);
    EXPECT_EQ(game.directionalLight->index, 0);
    sendLightChanges(); // as the first picture does

    struct Expected {
        const char* name;
        glm::vec3 value;
    };
    // The values the game's start-up lights must have placed in the programs after the first send.
    const Expected expected[] = {
        {"pointLights[0].diffuse", {1, 0, 0}},
        {"pointLights[1].diffuse", {0, 0, 1}},
        {"pointLights[0].position", {1, 3, -137.5f}},
        {"pointLights[1].specular", {1, 1, 1}},
        {"directionalLights[0].direction", {1, -1, 0}},
        {"directionalLights[0].specular", {0.5f, 0.5f, 0.5f}},
        {"directionalLights[0].ambient", {0.12f, 0.12f, 0.12f}},
        {"directionalLights[0].diffuse", {0.15f, 0.25f, 0.3f}},
    };
    // A program holds only the uniforms its lighting uses; the model and coin programs use all
    // of these, the terrain all but the moon's highlight.
    int active = 0;
    for (Shader* shader : game.litShaders) {
        for (const Expected& e : expected) {
            // A program reports -1 for a uniform its lighting does not use, so such a name is
            // skipped rather than compared.
            if (uniformLocation(*shader, e.name) == -1) {
                continue;
            }
            ++active;
            expectNear(uniformVec3(*shader, e.name), e.value, 1e-5f, e.name);
        }
        if (uniformLocation(*shader, "pointLights[0].linear") != -1) {
            EXPECT_NEAR(uniformFloat(*shader, "pointLights[0].linear"), 0.1f, 1e-6f);
            EXPECT_NEAR(uniformFloat(*shader, "pointLights[1].constant"), 0.5f, 1e-6f);
        }
    }
    for (Shader* shader : {game.shaderModel, game.shaderCoin}) {
        for (const Expected& e : expected) {
            EXPECT_NE(uniformLocation(*shader, e.name), -1) << e.name;
        }
    }
    // The model and coin programs hold all 8 names and the terrain all but the moon's specular, 7,
    // so at least 2 × 8 + 7 = 23 must have been checked.
    EXPECT_GE(active, 2 * 8 + 7);
    EXPECT_EQ(currentProgram(), 0);

    // Destroying the started game runs shutdown, which must null the light pointers and destroy
    // the lights, bringing the live counts of their kinds to zero.
    started.reset();
    EXPECT_EQ(game.directionalLight, nullptr);
    EXPECT_EQ(game.pointLight1, nullptr);
    EXPECT_EQ(PointLight::count, 0);
    EXPECT_EQ(DirectionalLight::count, 0);
}

// The arrays of the lit programs hold exactly the lights the game makes, one spot light per eye.
TEST(GameLights, TheShadersArraysHoldAsManyLightsAsTheGameHasSlotsFor) {
    // Start-up stops after compiling the programs, so only the shaders' arrays are checked and no
    // lights are made.
    StartedGame started(StartupStep::Shaders);
    const struct {
        const char* array;
        int slots;
    } kinds[] = {{"directionalLights[", directionalLightSlots},
                 {"pointLights[", pointLightSlots},
                 {"spotLights[", spotLightSlots}};
    EXPECT_EQ(spotLightSlots, 11) << "one spot light per eye";
    for (Shader* shader : {game.shaderModel, game.shaderTerrain, game.shaderCoin}) {
        for (const auto& kind : kinds) {
            // For 11 spot slots, spotLights[10].diffuse must exist in the program and
            // spotLights[11].diffuse must not.
            const std::string last = kind.array + std::to_string(kind.slots - 1) + "].diffuse";
            const std::string beyond = kind.array + std::to_string(kind.slots) + "].diffuse";
            EXPECT_NE(uniformLocation(*shader, last), -1) << last << " in program " << shader->program;
            EXPECT_EQ(uniformLocation(*shader, beyond), -1) << beyond << " in program " << shader->program;
        }
    }
}

} // namespace
