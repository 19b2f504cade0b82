/*
 * Checks Entity in a real GL context. It covers the world matrix each draw leaves in the shader's
 * "model" uniform, the setters and the rate-times-factor operations, the drawn and live object
 * counters in game.statistics, and the constructor that takes only x and z and stands the entity
 * on the terrain. The fixture loads a two-triangle quad and the model-loading shader.
 * standOnFixtureGround writes tiny ground images into a temporary folder and moves the working
 * directory so the terrain finds them. TearDown deletes that terrain and restores the directory.
 */
#include "world/Entity.hpp"

#include "app/GameState.hpp"
#include "render/Model.hpp"
#include "render/Shader.hpp"
#include "render/Terrain.hpp"

#include "tests/support/ExpectNear.hpp"
#include "tests/support/GlContext.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A unit quad of two triangles in the y = 0 plane, without materials.
const char* const kQuadObj = R"(v -1 0 -1
v 1 0 -1
v 1 0 1
v -1 0 1
vn 0 1 0
f 1//1 3//1 2//1
f 1//1 4//1 3//1
)";

// Maps a heightmap red to the expected ground height: 0 gives -5, 255 gives 5, and 200 gives about
// 2.84.
float heightOfRed(int red) {
    return (red / 255.0f - 0.5f) * 10.0f;
}

// The game's ground files for a 3 x 3 grid with vertices at world -300, 0 and 300, whose
// heights come from these reds, row by row in z.
const int kReds[] = {0, 128, 255, 60, 200, 90, 255, 10, 170};

void writeGroundFiles(const std::string& directory) {
    std::filesystem::create_directories(directory);
    std::vector<unsigned char> heightMap;
    for (int red : kReds) {
        heightMap.insert(heightMap.end(), {static_cast<unsigned char>(red), 0, 0});
    }
    // A 3 x 3 RGB image has a row stride of 9 bytes, with only red carrying the height.
    stbi_write_png((directory + "/heightmapNew.png").c_str(), 3, 3, 3, heightMap.data(), 9);
    // The four textures and the blend map are 2 x 2 mid-grey RGB images, 12 bytes with a 6-byte
    // stride.
    const std::vector<unsigned char> grey(12, 128);
    for (const char* image : {"sand.jpg", "path.jpg", "dirt.jpg", "grass.jpg", "blendmapNew.png"}) {
        stbi_write_png((directory + "/" + image).c_str(), 2, 2, 3, grey.data(), 6);
    }
}

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resets the shared game state so that statistics from earlier tests do not leak into the
        // expected counts.
        game = GameState{};
        // The shader path is relative to the working directory, so the shader is built before
        // standOnFixtureGround moves that directory.
        shader =
            std::make_unique<Shader>("../shader/model_loadingVert.txt", "../shader/model_loadingFrag.txt");
        quad = std::make_unique<Model>(dir.write("quad.obj", kQuadObj).c_str(), false, true);
        ASSERT_EQ(quad->triangleCount(), 2u);
    }

    void TearDown() override {
        // Deleting a null pointer does nothing, which covers tests that never built ground.
        delete ground;
        if (!previousDirectory.empty()) {
            std::filesystem::current_path(previousDirectory);
        }
    }

    // Builds the game's one terrain from the fixture files, seen from a bin/ beside them.
    Terrain* standOnFixtureGround() {
        writeGroundFiles(dir.file("textures/terrain"));
        std::filesystem::create_directories(dir.file("bin"));
        // The old directory is kept for TearDown, and the move into bin/ puts textures/terrain one
        // level up, where the terrain looks.
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(dir.file("bin"));
        ground = Terrain::getInstance();
        return ground;
    }

    // The world matrix the last draw left in the program's "model" uniform.
    glm::mat4 uploadedWorldMatrix() const { return uniformMatrix(*shader, "model"); }

    GlContext context;
    TempDir dir;
    std::unique_ptr<Shader> shader;
    std::unique_ptr<Model> quad;
    Terrain* ground = nullptr;
    std::filesystem::path previousDirectory;
};

TEST_F(EntityTest, WorldMatrixScalesThenTurnsAboutXYZThenMoves) {
    struct Case {
        glm::vec3 position;
        glm::vec3 degrees;
        glm::vec3 scale;
        glm::vec3 point;
        glm::vec3 expected;
    };
    // First case: (1,0,0) scaled by 2 is (2,0,0), turned 90 about y is (0,0,-2), and moved by
    // (1,0,0) is (1,0,-2). Third case: (2,1,0) scaled is (-1,1,0), and moved by (5,-1,3) is
    // (4,0,3).
    const Case cases[] = {
        {{1, 0, 0}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {1, 0, -2}},
        // Scaled to (0, 2, 0), about x to (0, 0, 2), about z leaves it: turning about z first
        // would give (-2, 0, 0).
        {{0, 0, 0}, {90, 0, 90}, {1, 2, 3}, {0, 1, 0}, {0, 0, 2}},
        // Mirrored by a negative scale, then moved.
        {{5, -1, 3}, {0, 0, 0}, {-0.5f, 1, 1}, {2, 1, 0}, {4, 0, 3}},
        {{0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Entity entity(quad.get(), c.position, c.degrees, c.scale);
        entity.draw(*shader);
        const glm::vec4 world = uploadedWorldMatrix() * glm::vec4(c.point, 1.0f);
        expectNear(glm::vec3(world), c.expected, 1e-5f, "mapped point");
        EXPECT_FLOAT_EQ(world.w, 1.0f);
    }
}

TEST_F(EntityTest, EveryDrawUsesTheTransformCurrentAtThatDraw) {
    Entity entity(quad.get(), glm::vec3(0), glm::vec3(0), glm::vec3(1));
    entity.setPosition(glm::vec3(3, 4, 5));
    entity.setRotation(glm::vec3(0, 90, 0));
    entity.setScale(glm::vec3(2));
    entity.drawLines(*shader);
    // After the setters, (1,0,0) becomes (2,0,0), then (0,0,-2), then (3,4,3).
    expectNear(glm::vec3(uploadedWorldMatrix() * glm::vec4(1, 0, 0, 1)), glm::vec3(3, 4, 3), 1e-5f,
               "after the setters");
    // translate and rotate add half their vectors, giving position (-1.5,14,5) and a y angle of 0,
    // so the point lands at (0.5,14,5).
    entity.translate(glm::vec3(-9, 20, 0), 0.5f);
    entity.rotate(glm::vec3(0, -180, 0), 0.5f);
    entity.draw(*shader);
    expectNear(glm::vec3(uploadedWorldMatrix() * glm::vec4(1, 0, 0, 1)), glm::vec3(0.5f, 14, 5), 1e-5f,
               "after translate and rotate");
}

TEST_F(EntityTest, TransformOperationsReadBackInDegrees) {
    Entity entity(quad.get(), glm::vec3(1, 2, 3), glm::vec3(10, 20, 30), glm::vec3(0.5f, 2, 10));
    expectNear(entity.getRotation(), glm::vec3(10, 20, 30), 1e-4f, "constructor rotation");
    entity.setRotation(glm::vec3(0, 90, 0));
    expectNear(entity.getRotation(), glm::vec3(0, 90, 0), 1e-4f, "setRotation");
    // rotate adds rate times factor: (0,45,-15) on (0,90,0) is (0,135,-15). translate likewise
    // adds (0.5,0,-1).
    entity.rotate(glm::vec3(0, 90, -30), 0.5f);
    expectNear(entity.getRotation(), glm::vec3(0, 135, -15), 1e-4f, "rotate by a rate and a factor");

    entity.translate(glm::vec3(2, 0, -4), 0.25f);
    EXPECT_EQ(entity.getPosition(), glm::vec3(1.5f, 2, 2));

    // grow adds rate times factor and clamps each axis at 0. (0.5,2,10) minus 5 is (-4.5,-3,5),
    // kept as (0,0,5), and adding (2,1,-2) then gives (2,1,3).
    entity.grow(glm::vec3(-1, -1, -1), 5);
    EXPECT_EQ(entity.getScale(), glm::vec3(0, 0, 5)) << "growing never goes below 0";
    entity.grow(glm::vec3(1, 0.5f, -1), 2);
    EXPECT_EQ(entity.getScale(), glm::vec3(2, 1, 3));
}

TEST_F(EntityTest, DrawCountsTheObjectAndLeavesProgramZero) {
    Entity entity(quad.get(), glm::vec3(0), glm::vec3(0), glm::vec3(1));
    ::testing::internal::CaptureStdout();
    Model missing(dir.file("missing.obj").c_str(), false, true);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("ERROR: Fehler beim Laden von ASSIMP Model : "),
              std::string::npos);
    Entity invisible(&missing, glm::vec3(0), glm::vec3(0), glm::vec3(1));
    // Starting from 4 shows that each draw adds 1 to the count rather than setting it.
    game.statistics.objectsDrawn = 4;

    // Both draws return the triangles drawn and leave no program bound. The model that failed to
    // load still counts as one drawn object.
    EXPECT_EQ(entity.draw(*shader), 2u);
    EXPECT_EQ(currentProgram(), 0);
    EXPECT_EQ(game.statistics.objectsDrawn, 5);
    EXPECT_EQ(entity.drawLines(*shader), 2u);
    EXPECT_EQ(currentProgram(), 0);
    EXPECT_EQ(game.statistics.objectsDrawn, 6);
    EXPECT_EQ(invisible.draw(*shader), 0u) << "a model that failed to load draws nothing";
    EXPECT_EQ(currentProgram(), 0);
    EXPECT_EQ(game.statistics.objectsDrawn, 7);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(EntityTest, LiveEntitiesAreCounted) {
    // The constructor that takes x and z reads the terrain, so the ground must exist first.
    standOnFixtureGround();
    game.statistics.objectsTotal = 3;
    {
        Entity placed(quad.get(), glm::vec3(0), glm::vec3(0), glm::vec3(1));
        EXPECT_EQ(game.statistics.objectsTotal, 4);
        // Made with new so it can end mid-scope: its construction adds 1 to objectsTotal and its
        // deletion takes it back.
        auto* standing = new Entity(quad.get(), glm::vec3(0), glm::vec3(1), 10.0f, 20.0f);
        EXPECT_EQ(game.statistics.objectsTotal, 5);
        delete standing;
        EXPECT_EQ(game.statistics.objectsTotal, 4);
    }
    EXPECT_EQ(game.statistics.objectsTotal, 3);
    EXPECT_EQ(quad->triangleCount(), 2u) << "the shared model outlives its entities";
}

TEST_F(EntityTest, StandingEntitiesTakeTheGroundHeight) {
    Terrain* terrain = standOnFixtureGround();
    struct Case {
        float x;
        float z;
        float height;
    };
    // Grid rows run in z. (-300,-300) reads the first red, 0; (-300,0) reads the fourth, 60; and
    // (0,0) reads the centre, 200. Between vertices the expected height is the terrain's own, and
    // x or z equal to 300 counts as outside.
    const Case cases[] = {
        {0, 0, heightOfRed(200)},
        {-300, -300, heightOfRed(0)},
        {-300, 0, heightOfRed(60)},
        {150, -150, terrain->heightAt(150, -150)},
        {-40.5f, 17.25f, terrain->heightAt(-40.5f, 17.25f)},
        // Outside the grid the ground is at 0.
        {400, 0, 0},
        {0, -300.5f, 0},
        {300, 300, 0},
        {-1000, 1000, 0},
    };
    for (const Case& c : cases) {
        Entity entity(quad.get(), glm::vec3(0, 90, 0), glm::vec3(2), c.x, c.z);
        // Exact equality: the entity must take exactly the height the terrain reports.
        EXPECT_EQ(entity.getPosition(), glm::vec3(c.x, c.height, c.z)) << c.x << ", " << c.z;
        expectNear(entity.getRotation(), glm::vec3(0, 90, 0), 1e-4f, "rotation in degrees");
        EXPECT_EQ(entity.getScale(), glm::vec3(2));
    }
    // The centre's height is not 0, so the first case cannot pass with an entity left at height 0.
    EXPECT_NE(heightOfRed(200), 0.0f);
}

} // namespace
