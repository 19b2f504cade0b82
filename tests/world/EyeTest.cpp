/*
 * Checks that an Eye, an entity owning a spot light, keeps that light in step with its eyeball.
 * The light sits at the eye's position and points along the eyeball's front. Turning and moving
 * carry the light, scaling does not, and colour and cone changes reach only the light. Light
 * values are read from the lit programs after sendLightChanges, and the eyeball's facing from the
 * model program's "model" uniform after a draw. The fixture starts the game only up to its models,
 * so the test's eyes take spot light slots from 0.
 */
#include "world/Eye.hpp"

#include "app/GameState.hpp"
#include "render/Light.hpp"
#include "render/Model.hpp"
#include "render/Shader.hpp"
#include "render/SpotLight.hpp"

#include "tests/support/ExpectNear.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/StartedGame.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace {

const glm::vec3 kWhite(1.0f);
const glm::vec3 kBlack(0.0f);
// sin 50 is 0.766 and cos 50 is 0.643, so a rotation of 50 about x tips +z down by 50 degrees.
const glm::vec3 kTiltedDown(0.0f, -0.76604444f, 0.64278761f); // 50 degrees below +z

// The game started up to its models: the lit programs and the eyeball, without the world.
class EyeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(game.modelEyeball->triangleCount(), 0u); }

    // The linear term is 0.001, as the changeLinear check shows, and the outer angle is 22
    // degrees, the edge the cone test finds.
    static std::unique_ptr<Eye> makeEye(glm::vec3 position, glm::vec3 rotation) {
        return std::make_unique<Eye>(position, rotation, glm::vec3(0.4f), kBlack, kWhite, kWhite, 1.0f,
                                     0.001f, 0.001f, 20.0f, 22.0f);
    }

    // What the lit programs that take spot lights (model, terrain, coin) hold for the eye's light
    // once the drawing has sent the lights' changes.
    static void expectSent(const Eye& eye, const char* member, glm::vec3 expected) {
        sendLightChanges();
        const std::string name = eye.getLight().uniformPrefix + member;
        int receiving = 0;
        for (const Shader* shader : game.litShaders) {
            if (glGetUniformLocation(shader->program, name.c_str()) != -1) {
                expectNear(uniformVec3(*shader, name), expected, 1e-5f, name);
                ++receiving;
            }
        }
        // A count of exactly 3 fails both when a lit program lacks the uniform and when a fourth
        // program has it. glGetUniformLocation gives -1 for a name a program does not use.
        EXPECT_EQ(receiving, 3) << name;
    }

    // Where the drawn eyeball's front (+z of the model) points in the world.
    static glm::vec3 drawnGaze(Eye& eye) {
        eye.draw(*game.shaderModel);
        const glm::mat4 world = uniformMatrix(*game.shaderModel, "model");
        // With w at 0 the translation drops out, and normalizing removes the 0.4 scale.
        return glm::normalize(glm::vec3(world * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f)));
    }

    StartedGame started{StartupStep::Models};
};

} // namespace

TEST_F(EyeTest, TheLightLooksWhereTheEyeballLooks) {
    struct Case {
        glm::vec3 rotation;
        glm::vec3 direction;
    };
    // After 50 about x, a y turn of 90 swings the horizontal part 0.643 onto +x. A turn of -135
    // splits it equally, -0.643 times sin 45, about -0.4545, on both x and z.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{50, 0, 0}, kTiltedDown},
        {{50, 90, 0}, {0.64278761f, -0.76604444f, 0.0f}},
        {{50, -135, 0}, {-0.45451948f, -0.76604444f, -0.45451948f}},
    };
    for (const Case& c : cases) {
        auto eye = makeEye({3, 4, 5}, c.rotation);
        expectNear(eye->getLight().direction, c.direction, 1e-5f, "light direction");
        expectSent(*eye, ".direction", c.direction);
        expectSent(*eye, ".position", {3, 4, 5});
        expectNear(drawnGaze(*eye), c.direction, 1e-5f, "the drawn eyeball's front");
    }
}

TEST_F(EyeTest, TurningAndMovingTheEyeCarryTheLight) {
    auto eye = makeEye({1, 2, 3}, {50, 0, 0});

    // The y rotation adds 90 to (50,0,0), turning the light as in the third case above.
    eye->rotate({0, 90, 0}, 1.0f);
    expectNear(eye->getRotation(), {50, 90, 0}, 1e-4f, "eyeball rotation");
    expectSent(*eye, ".direction", {0.64278761f, -0.76604444f, 0.0f});
    expectNear(drawnGaze(*eye), glm::normalize(eye->getLight().direction), 1e-5f, "turned together");

    // Moving by (-9,20,0) takes (1,2,3) to (-8,22,3).
    eye->translate({-9, 20, 0}, 1.0f);
    EXPECT_EQ(eye->getPosition(), glm::vec3(-8, 22, 3));
    expectSent(*eye, ".position", {-8, 22, 3});

    eye->setPosition({10, 11, 12});
    expectSent(*eye, ".position", {10, 11, 12});
    eye->setRotation({50, -90, 0});
    expectSent(*eye, ".direction", {-0.64278761f, -0.76604444f, 0.0f});
    EXPECT_EQ(currentProgram(), 0);

    // Scaling is the eyeball's alone.
    eye->setScale(glm::vec3(2.0f));
    // Scale 2 plus 1 times 1 is 3, while the light's position and direction stay as they were.
    eye->grow(glm::vec3(1.0f), 1.0f);
    expectSent(*eye, ".position", {10, 11, 12});
    expectSent(*eye, ".direction", {-0.64278761f, -0.76604444f, 0.0f});
    EXPECT_EQ(eye->getScale(), glm::vec3(3.0f));
}

TEST_F(EyeTest, ColoursAndConeReachOnlyTheLight) {
    auto eye = makeEye({0, 20, 0}, {50, 0, 0});
    const std::string prefix = eye->getLight().uniformPrefix;

    eye->setDiffuse({1, 0, 0});
    expectSent(*eye, ".diffuse", {1, 0, 0});
    EXPECT_EQ(currentProgram(), 0);
    eye->setDiffuse(kWhite);
    expectSent(*eye, ".diffuse", kWhite);

    // The outer angle goes from 22 to 25. An inner angle of 40 is held to the outer 25, and both
    // are sent as cosines.
    eye->changeOuterAngle(3.0f, 1.0f);
    eye->setInnerAngle(40.0f); // never wider than the outer cone
    sendLightChanges();
    for (const Shader* shader : {game.shaderModel, game.shaderTerrain, game.shaderCoin}) {
        EXPECT_NEAR(uniformFloat(*shader, prefix + ".outerAngle"), std::cos(glm::radians(25.0f)), 1e-6f);
        EXPECT_NEAR(uniformFloat(*shader, prefix + ".innerAngle"), std::cos(glm::radians(25.0f)), 1e-6f);
    }
    // 0.001 plus 0.2 times 0.5 gives 0.101.
    eye->changeLinear(0.2f, 0.5f);
    sendLightChanges();
    EXPECT_NEAR(uniformFloat(*game.shaderModel, prefix + ".linear"), 0.101f, 1e-6f);
    eye->setDirection({0, -1, 0});
    expectSent(*eye, ".direction", {0, -1, 0});
    expectNear(eye->getRotation(), {50, 0, 0}, 1e-4f, "the eyeball keeps its own rotation");
}

// The detection rule's view of an eye: apex at its position, axis its light's direction,
// half-angle its outer angle, reaching any distance.
TEST_F(EyeTest, TheConeEdgeLiesAtTheOuterAngleAtAnyDistance) {
    auto eye = makeEye({-9, 25, 4}, {50, 30, 0});
    const SpotLight& light = eye->getLight();
    const glm::vec3 axis = glm::normalize(light.direction);
    // Perpendicular to the axis, which works because the 50-degree tilt keeps the axis off
    // vertical.
    const glm::vec3 across = glm::normalize(glm::cross(axis, glm::vec3(0, 1, 0)));
    const float threshold = std::cos(glm::radians(light.outerAngle));
    for (float distance : {1.0f, 40.0f, 5000.0f}) {
        for (float offAxis : {21.9f, 22.1f}) {
            const glm::vec3 ray = glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(offAxis), across) *
                                            glm::vec4(axis, 0.0f));
            const glm::vec3 point = eye->getPosition() + ray * distance;
            // Normalizing removes the distance, so 21.9 and 22.1 degrees fall on either side of
            // the 22-degree edge at 1, 40 and 5000 alike.
            const bool inside = glm::dot(axis, glm::normalize(point - eye->getPosition())) >= threshold;
            EXPECT_EQ(inside, offAxis < 22.0f) << offAxis << " degrees off at distance " << distance;
        }
    }
}

TEST_F(EyeTest, EachEyeOwnsOneSpotLight) {
    // Startup may already have counted objects, so zeroing makes the two eyes the whole count.
    game.statistics.objectsTotal = 0;
    auto first = makeEye({0, 0, 0}, {0, 0, 0});
    auto* second = new Eye({5, 0, 0}, {0, 0, 0}, glm::vec3(1.0f), kBlack, kWhite, kWhite, 1, 0, 0, 20, 22);
    EXPECT_EQ(first->getLight().index, 0);
    EXPECT_EQ(second->getLight().uniformPrefix, "spotLights[1]");
    EXPECT_EQ(SpotLight::count, 2);
    EXPECT_EQ(game.statistics.objectsTotal, 2);
    // Deleted through its Entity base, both counts fall, so the Eye's own part is destroyed too.
    Entity* asEntity = second;
    delete asEntity;
    EXPECT_EQ(SpotLight::count, 1);
    EXPECT_EQ(game.statistics.objectsTotal, 1);
}
