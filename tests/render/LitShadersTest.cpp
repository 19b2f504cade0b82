// The model, coin and terrain programs as the game compiles them, lit the way the game
// lights them (moonlight, two coloured point lights, an eye's white cone), rendered off
// screen and read back. Each rendering test also saves its picture under screenshots/ in
// the build tree for a look by eye.
#include "render/Model.hpp"
#include "render/Shader.hpp"
#include "render/Terrain.hpp"

#include "app/GameState.hpp"

#include "tests/support/OffscreenTarget.hpp"
#include "tests/support/StartedGame.hpp"
#include "tests/support/TempDir.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// UMBRA_RUNTIME_ROOT comes from the build; the pictures are written to its screenshots folder.
const std::string kScreenshots = std::string(UMBRA_RUNTIME_ROOT) + "/screenshots";

// The seven game programs, built by the game's start-up in a window of their own.
class GamePrograms {
public:
    // The three programs that carry the light arrays and draw lit geometry.
    std::vector<Shader*> litDrawing() const {
        return {game.shaderModel, game.shaderTerrain, game.shaderCoin};
    }

    // started is declared before compileOutput, so it is built before the reference to its output
    // is bound.
    StartedGame started{StartupStep::Shaders};
    const std::string& compileOutput = started.output;
};

// Each setter binds the program because glUniform targets the program in use, then unbinds so
// nothing stays bound; a name the program lacks gets location -1, for which GL ignores the value,
// so setting viewPos on the terrain program does nothing.
void setVec3(const Shader* shader, const std::string& name, glm::vec3 value) {
    glUseProgram(shader->program);
    glUniform3f(glGetUniformLocation(shader->program, name.c_str()), value.x, value.y, value.z);
    glUseProgram(0);
}

void setFloat(const Shader* shader, const std::string& name, float value) {
    glUseProgram(shader->program);
    glUniform1f(glGetUniformLocation(shader->program, name.c_str()), value);
    glUseProgram(0);
}

void setMat4(const Shader* shader, const std::string& name, const glm::mat4& value) {
    glUseProgram(shader->program);
    glUniformMatrix4fv(glGetUniformLocation(shader->program, name.c_str()), 1, GL_FALSE, &value[0][0]);
    glUseProgram(0);
}

void setVec4(const Shader* shader, const std::string& name, glm::vec4 value) {
    glUseProgram(shader->program);
    glUniform4f(glGetUniformLocation(shader->program, name.c_str()), value.x, value.y, value.z, value.w);
    glUseProgram(0);
}

struct Spot {
    int index;
    glm::vec3 position;
    glm::vec3 direction;
};

// The game's lights: the moon, the red and the blue point light, and eyes' cones (white,
// inner 20 and outer 22 degrees, the eyes' attenuation).
void lightTheNight(const std::vector<Shader*>& programs, glm::vec3 redAt, glm::vec3 blueAt,
                   const std::vector<Spot>& spots) {
    // Every program gets the same moon, the two point lights with constant 0.5, linear 0.1 and
    // quadratic 0.1, and the given cones.
    for (const Shader* shader : programs) {
        setVec3(shader, "directionalLights[0].position", {70, 70, 70});
        setVec3(shader, "directionalLights[0].direction", {1, -1, 0});
        setVec3(shader, "directionalLights[0].ambient", glm::vec3(0.12f));
        setVec3(shader, "directionalLights[0].diffuse", {0.15f, 0.25f, 0.3f});
        setVec3(shader, "directionalLights[0].specular", glm::vec3(0.5f));
        const glm::vec3 pointColours[2] = {{1, 0, 0}, {0, 0, 1}};
        const glm::vec3 pointPositions[2] = {redAt, blueAt};
        for (int i = 0; i < 2; ++i) {
            const std::string prefix = "pointLights[" + std::to_string(i) + "]";
            setVec3(shader, prefix + ".position", pointPositions[i]);
            setVec3(shader, prefix + ".ambient", glm::vec3(0.0f));
            setVec3(shader, prefix + ".diffuse", pointColours[i]);
            setVec3(shader, prefix + ".specular", glm::vec3(1.0f));
            setFloat(shader, prefix + ".constant", 0.5f);
            setFloat(shader, prefix + ".linear", 0.1f);
            setFloat(shader, prefix + ".quadratic", 0.1f);
        }
        // Only the listed spot elements are written; every other element of spotLights keeps
        // whatever it held before.
        for (const Spot& spot : spots) {
            const std::string prefix = "spotLights[" + std::to_string(spot.index) + "]";
            setVec3(shader, prefix + ".position", spot.position);
            setVec3(shader, prefix + ".direction", spot.direction);
            setVec3(shader, prefix + ".ambient", glm::vec3(0.0f));
            setVec3(shader, prefix + ".diffuse", glm::vec3(1.0f));
            setVec3(shader, prefix + ".specular", glm::vec3(1.0f));
            setFloat(shader, prefix + ".constant", 1.0f);
            setFloat(shader, prefix + ".linear", 0.001f);
            setFloat(shader, prefix + ".quadratic", 0.001f);
            // Angles go in as cosines, as the lights send them: cos 20° ≈ 0.940 and cos 22° ≈
            // 0.927.
            setFloat(shader, prefix + ".innerAngle", std::cos(glm::radians(20.0f)));
            setFloat(shader, prefix + ".outerAngle", std::cos(glm::radians(22.0f)));
        }
    }
}

// An eye tilted 50 degrees below the horizontal looking along +z.
glm::vec3 eyeDirection() {
    // A unit vector: y = −sin 50° ≈ −0.766 and z = cos 50° ≈ 0.643.
    return {0.0f, -std::sin(glm::radians(50.0f)), std::cos(glm::radians(50.0f))};
}

// Where an eye's cone axis meets the plane y = groundY.
glm::vec3 coneCentre(const Spot& spot, float groundY) {
    // t solves position.y + t × direction.y = groundY, so the direction must point downwards; for
    // an eye at height 20 with the direction above and ground at 0.02, t ≈ 19.98 / 0.766 ≈ 26.1
    // and the centre lies about 16.8 further along z.
    const float t = (spot.position.y - groundY) / -spot.direction.y;
    return spot.position + spot.direction * t;
}

struct ViewPoint {
    glm::vec3 eye;
    glm::vec3 target;
    glm::mat4 view() const { return glm::lookAt(eye, target, glm::vec3(0, 1, 0)); }
    // The aspect ratio of 1 matches the square off-screen targets the tests draw into.
    glm::mat4 projection() const { return glm::perspective(glm::radians(45.0f), 1.0f, 0.1f, 1000.0f); }
};

void placeCamera(const std::vector<Shader*>& programs, const ViewPoint& camera) {
    for (const Shader* shader : programs) {
        setMat4(shader, "view", camera.view());
        setMat4(shader, "projection", camera.projection());
        setVec3(shader, "viewPos", camera.eye);
    }
}

struct Rgb {
    int r;
    int g;
    int b;
    int brightest() const { return std::max(r, std::max(g, b)); }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The colour at the pixel where a world point appears, averaged over a 3 x 3 patch.
Rgb colourAt(const OffscreenTarget& target, const std::vector<unsigned char>& rgba, const ViewPoint& camera,
             glm::vec3 world) {
    // Projects the world point and maps normalised coordinates from −1..1 to pixels, so a point at
    // the centre of a 320-pixel target lands at pixel 160.
    const glm::vec4 clip = camera.projection() * camera.view() * glm::vec4(world, 1.0f);
    const int px = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * target.width);
    const int py = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * target.height);
    Rgb sum{0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // Each pixel takes four bytes; rgba.at throws if the 3 × 3 patch reaches outside the
            // picture instead of reading beyond the buffer.
            const size_t i = (static_cast<size_t>(py + dy) * target.width + (px + dx)) * 4;
            sum.r += rgba.at(i);
            sum.g += rgba.at(i + 1);
            sum.b += rgba.at(i + 2);
        }
    }
    // Integer division truncates the average of the nine pixels.
    return {sum.r / 9, sum.g / 9, sum.b / 9};
}

void writeImage(const std::string& path, int width, int height, int channels,
                const std::vector<unsigned char>& px) {
    // The row stride is width × channels, so rows are written tightly packed.
    stbi_write_png(path.c_str(), width, height, channels, px.data(), width * channels);
}

// The texel is repeated width × height times, so its length sets the channel count of the picture.
std::vector<unsigned char> solid(int width, int height, std::vector<unsigned char> texel) {
    std::vector<unsigned char> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), texel.begin(), texel.end());
    }
    return pixels;
}

// Some grain so that tiling and filtering show in the pictures.
std::vector<unsigned char> grainy(int size, glm::vec3 colour) {
    std::vector<unsigned char> pixels;
    // A fixed seed and a fixed linear congruential step make every run write the same texture.
    unsigned int seed = 12345;
    for (int i = 0; i < size * size; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Eight bits of the seed, scaled to 0..1, spread the colour between 0.85 and 1.15 of
        // itself, clamped at 255.
        const float grain = 0.85f + 0.3f * static_cast<float>((seed >> 16) & 0xff) / 255.0f;
        for (int c = 0; c < 3; ++c) {
            pixels.push_back(static_cast<unsigned char>(std::min(255.0f, colour[c] * grain)));
        }
    }
    return pixels;
}

// Flat ground at height 0.02 (red 128): grass on the half with x < 0, sand on the other.
TerrainFiles writeFlatIsland(const TempDir& dir, int red = 128) {
    TerrainFiles files;
    files.heightMap = dir.file("height.png");
    files.background = dir.file("sand.png");
    files.r = dir.file("path.png");
    files.g = dir.file("dirt.png");
    files.b = dir.file("grass.png");
    files.blendMap = dir.file("blend.png");
    // A 9 × 9 solid height map with red 128 gives flat ground at 0.02; the seabed test passes red
    // 0 for flat ground at −5.
    writeImage(files.heightMap, 9, 9, 3, solid(9, 9, {static_cast<unsigned char>(red), 0, 0}));
    writeImage(files.background, 16, 16, 3, grainy(16, {215, 195, 150}));
    writeImage(files.r, 16, 16, 3, grainy(16, {150, 140, 125}));
    writeImage(files.g, 16, 16, 3, grainy(16, {120, 90, 60}));
    writeImage(files.b, 16, 16, 3, grainy(16, {70, 130, 50}));
    std::vector<unsigned char> blend;
    for (int row = 0; row < 64; ++row) {
        for (int column = 0; column < 64; ++column) {
            // Only the blue channel is set, 255 in the left 32 columns and 0 in the right, so the
            // grass texture shows on one half and the background sand on the other.
            blend.insert(blend.end(), {0, 0, static_cast<unsigned char>(column < 32 ? 255 : 0)});
        }
    }
    writeImage(files.blendMap, 64, 64, 3, blend);
    return files;
}

// A UV sphere of radius 1 with its own normals and one diffuse texture (and optionally a
// specular map).
std::string writeSphere(const TempDir& dir, const std::string& name, glm::vec3 colour, bool specularMap) {
    writeImage(dir.file(name + ".png"), 4, 4, 3, grainy(4, colour));
    std::ostringstream mtl;
    mtl << "newmtl surface\nmap_Kd " << name << ".png\n";
    if (specularMap) {
        writeImage(dir.file(name + "-specular.png"), 2, 2, 3, solid(2, 2, {255, 255, 255}));
        mtl << "map_Ks " << name << "-specular.png\n";
    }
    dir.write(name + ".mtl", mtl.str());

    // With the seam and the poles repeated there are 17 × 25 = 425 vertices, so texture
    // coordinates run the full 0..1 in both directions.
    const int rings = 16;
    const int segments = 24;
    std::ostringstream obj;
    obj << "mtllib " << name << ".mtl\n";
    for (int ring = 0; ring <= rings; ++ring) {
        const float theta = glm::pi<float>() * ring / rings;
        for (int segment = 0; segment <= segments; ++segment) {
            const float phi = glm::two_pi<float>() * segment / segments;
            // On a sphere of radius 1 the outward normal equals the position, so each point is
            // also written as its own normal.
            const glm::vec3 p(std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi));
            obj << "v " << p.x << " " << p.y << " " << p.z << "\nvn " << p.x << " " << p.y << " " << p.z
                << "\nvt " << static_cast<float>(segment) / segments << " "
                << static_cast<float>(ring) / rings << "\n";
        }
    }
    obj << "usemtl surface\n";
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            // OBJ indices start at 1, hence the +1; b is the same segment one ring further on,
            // since each ring holds segments + 1 vertices.
            const int a = ring * (segments + 1) + segment + 1;
            const int b = a + segments + 1;
            // Counter-clockwise seen from outside.
            obj << "f " << a << "/" << a << "/" << a << " " << a + 1 << "/" << a + 1 << "/" << a + 1 << " "
                << b << "/" << b << "/" << b << "\n";
            // Two triangles per quad between vertices a, a+1, b+1 and b.
            obj << "f " << a + 1 << "/" << a + 1 << "/" << a + 1 << " " << b + 1 << "/" << b + 1 << "/"
                << b + 1 << " " << b << "/" << b << "/" << b << "\n";
        }
    }
    return dir.write(name + ".obj", obj.str());
}

void drawModel(Model& model, const Shader* shader, const glm::mat4& placement) {
    glUseProgram(shader->program);
    // The model matrix must be set while the program is bound, before the model draws with it.
    glUniformMatrix4fv(glGetUniformLocation(shader->program, "model"), 1, GL_FALSE, &placement[0][0]);
    model.draw(*shader);
    glUseProgram(0);
}

} // namespace

TEST(LitShaders, EveryLitProgramHoldsElevenEyesAndTheGameLights) {
    GamePrograms programs;
    // The start-up prints nothing when every program compiles and links.
    EXPECT_EQ(programs.compileOutput, "");
    for (const Shader* shader : programs.litDrawing()) {
        for (const char* name :
             {"spotLights[10].position", "spotLights[10].direction", "spotLights[10].innerAngle",
              "spotLights[10].outerAngle", "spotLights[10].quadratic", "pointLights[1].diffuse",
              "directionalLights[0].direction", "waterClipPlane", "model", "view", "projection"}) {
            EXPECT_NE(glGetUniformLocation(shader->program, name), -1)
                << name << " in program " << shader->program;
        }
    }
    // Highlights need the camera; the matte ground has none.
    EXPECT_NE(glGetUniformLocation(game.shaderModel->program, "viewPos"), -1);
    // Only the model and coin programs are required to hold viewPos; the terrain program is not
    // checked for it.
    EXPECT_NE(glGetUniformLocation(game.shaderCoin->program, "viewPos"), -1);
    EXPECT_NE(glGetUniformLocation(game.shaderModel->program, "transparencyEnabled"), -1);
    EXPECT_NE(glGetUniformLocation(game.shaderModel->program, "hasSpecularTexture"), -1);
    EXPECT_NE(glGetUniformLocation(game.shaderCoin->program, "shininess"), -1);
    EXPECT_NE(glGetUniformLocation(game.shaderTerrain->program, "blendmap"), -1);
}

// The island at night seen from above: the cone of the eleventh eye is a bright white
// pool, the coloured point lights tint the sand, the rest lies in dim bluish moonlight.
TEST(LitShaders, MoonlitGroundWithAnEyesConeAndTheColouredLights) {
    GamePrograms programs;
    TempDir dir;
    Terrain terrain(writeFlatIsland(dir));
    Model ball(writeSphere(dir, "ball", {200, 200, 200}, true).c_str(), false, true);
    Model coin(writeSphere(dir, "coin", {235, 185, 60}, false).c_str(), false, true);

    // Index 10 is the last spot slot, so this also shows that the final element of the array is
    // lit.
    const Spot eye{10, {12, 20, -16}, eyeDirection()};
    const glm::vec3 red(24, 3, -14);
    const glm::vec3 blue(30, 3, -18);
    // The red light at x 24 and the blue at x 30 both stand 3 above the sand half, away from the
    // eye's pool.
    lightTheNight(programs.litDrawing(), red, blue, {eye});
    const ViewPoint camera{{0, 55, 45}, {0, 0, -2}};
    placeCamera(programs.litDrawing(), camera);

    OffscreenTarget target(320, 320);
    ASSERT_TRUE(target.complete);
    setGlobalGlState();
    target.clear(0.01f, 0.02f, 0.05f);
    terrain.draw(*game.shaderTerrain);
    drawModel(ball, game.shaderModel, glm::scale(glm::translate(glm::mat4(1), {2, 3, -12}), glm::vec3(3)));
    drawModel(coin, game.shaderCoin, glm::translate(glm::mat4(1), {-4, 1.5f, 8}));
    // The folder is created first so that savePng has somewhere to write.
    std::filesystem::create_directories(kScreenshots);
    target.savePng(kScreenshots + "/lit-ground.png");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::vector<unsigned char> rgba = target.pixels();
    const float ground = 0.02f;
    // The pool is sampled at the centre of the eye's cone on the ground, and the other points in
    // moonlight or under the point lights.
    const Rgb pool = colourAt(target, rgba, camera, coneCentre(eye, ground));
    const Rgb moonlitSand = colourAt(target, rgba, camera, {22, ground, 20});
    const Rgb moonlitGrass = colourAt(target, rgba, camera, {-25, ground, 15});
    const Rgb underRed = colourAt(target, rgba, camera, {red.x, ground, red.z});
    const Rgb underBlue = colourAt(target, rgba, camera, {blue.x, ground, blue.z});

    EXPECT_GT(pool.brightest(), 170) << pool;
    // The dimmest channel of the pool must exceed three fifths of its brightest, so the pool reads
    // as white rather than tinted.
    EXPECT_GT(std::min(pool.r, std::min(pool.g, pool.b)), pool.brightest() * 3 / 5)
        << "white, not tinted " << pool;
    // The pool must be more than two and a half times as bright as the moonlit sand beside it.
    EXPECT_GT(pool.brightest(), moonlitSand.brightest() * 5 / 2) << pool << " vs " << moonlitSand;
    EXPECT_LT(moonlitSand.brightest(), 100) << moonlitSand;
    EXPECT_GT(moonlitSand.brightest(), 15) << "the moon still shows the ground " << moonlitSand;
    EXPECT_GE(moonlitSand.b, moonlitSand.r) << "moonlight is bluish " << moonlitSand;
    EXPECT_GT(moonlitGrass.g, moonlitGrass.r) << "the grass half shows the grass texture " << moonlitGrass;
    EXPECT_GT(underRed.r, underRed.b + 30) << underRed;
    EXPECT_GT(underBlue.b, underBlue.r + 30) << underBlue;
}

TEST(LitShaders, TransparentTexelsAreCutOutOnlyWhileTransparencyIsOn) {
    GamePrograms programs;
    TempDir dir;
    // A card facing +z: left half transparent, right half opaque green.
    std::vector<unsigned char> rgba;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Each texel is RGBA; columns 0 and 1 have alpha 0 and columns 2 and 3 alpha 255.
            rgba.insert(rgba.end(), {40, 200, 40, static_cast<unsigned char>(column < 2 ? 0 : 255)});
        }
    }
    writeImage(dir.file("blades.png"), 4, 4, 4, rgba);
    dir.write("card.mtl", "newmtl blades\nmap_Kd blades.png\n");
    const std::string path = dir.write("card.obj", "mtllib card.mtl\nv -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                                                   "vt 0 1\nvt 1 1\nvt 1 0\nvt 0 0\nusemtl blades\n"
                                                   "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n");
    Model card(path.c_str(), true, false);
    // Both point lights sit at the camera and one cone shines from z = 10 straight onto the card,
    // so both halves are lit.
    lightTheNight(programs.litDrawing(), {0, 0, 3}, {0, 0, 3}, {{0, {0, 0, 10}, {0, 0, -1}}});
    const ViewPoint camera{{0, 0, 3}, {0, 0, 0}};
    placeCamera(programs.litDrawing(), camera);
    OffscreenTarget target(64, 64);
    setGlobalGlState();

    // transparencyEnabled is a float set to 1 and then 0, and the card is drawn afresh each time
    // onto a cleared target.
    for (float transparency : {1.0f, 0.0f}) {
        setFloat(game.shaderModel, "transparencyEnabled", transparency);
        target.clear(0, 0, 0);
        drawModel(card, game.shaderModel, glm::mat4(1.0f));
        const std::vector<unsigned char> pixels = target.pixels();
        const Rgb left = colourAt(target, pixels, camera, {-0.5f, 0, 0});
        const Rgb right = colourAt(target, pixels, camera, {0.5f, 0, 0});
        EXPECT_GT(right.g, 40) << right;
        if (transparency > 0.5f) {
            // The left half must stay exactly at the black clear colour, so nothing at all was
            // written there.
            EXPECT_EQ(left.brightest(), 0) << "the clear colour shows through " << left;
        } else {
            EXPECT_GT(left.g, 40) << "opaque card " << left;
        }
    }
}

TEST(LitShaders, TheWaterClipPlaneCutsEveryLitProgram) {
    GamePrograms programs;
    TempDir dir;
    Terrain seabed(writeFlatIsland(dir, 0)); // flat at y = -5
    Model ball(writeSphere(dir, "ball", {200, 200, 200}, false).c_str(), false, true);
    lightTheNight(programs.litDrawing(), {0, 3, 0}, {0, 3, 0}, {});
    // The camera is set 0.1 off the axis so its view direction is not parallel to the up vector
    // (0, 1, 0) that lookAt is given.
    const ViewPoint camera{{0, 30, 0.1f}, {0, -5, 0}};
    placeCamera(programs.litDrawing(), camera);
    OffscreenTarget target(64, 64);
    setGlobalGlState();

    struct Case {
        const char* what;
        glm::vec4 plane;
        bool drawn;
    };
    // The reflection pass keeps what lies above the sea at y = -2, the refraction pass what
    // lies below it.
    const std::vector<Case> cases = {{"above the sea", {0, 1, 0, 2}, false},
                                     {"below the sea", {0, -1, 0, -2}, true},
                                     {"no plane", {0, 0, 0, 0}, true}};
    // With the plane taken as dot(plane, point) ≥ 0, the seabed at y = −5 gives −5 + 2 = −3 under
    // the first plane and 5 − 2 = 3 under the second, matching cut and drawn; the zero plane gives
    // 0 everywhere, and the ball's top at −4 follows the same signs.
    for (const Case& c : cases) {
        for (const Shader* shader : programs.litDrawing()) {
            // The plane is set in all three programs so that each is shown to cut.
            setVec4(shader, "waterClipPlane", c.plane);
        }
        target.clear(0, 0, 0);
        seabed.draw(*game.shaderTerrain);
        // (10, −5, 10) lies on the flat seabed.
        const Rgb ground = colourAt(target, target.pixels(), camera, {10, -5, 10});
        EXPECT_EQ(ground.brightest() > 0, c.drawn) << "terrain " << c.what << " " << ground;

        for (Shader* shader : {game.shaderModel, game.shaderCoin}) {
            target.clear(0, 0, 0);
            drawModel(ball, shader, glm::translate(glm::mat4(1), {0, -5, 0}));
            // The top of the unit ball placed at y = −5 is at y = −4.
            const Rgb top = colourAt(target, target.pixels(), camera, {0, -4, 0});
            EXPECT_EQ(top.brightest() > 0, c.drawn)
                << "program " << shader->program << " " << c.what << " " << top;
        }
    }
}

TEST(LitShaders, ASpecularMapAddsHighlights) {
    GamePrograms programs;
    TempDir dir;
    Model shiny(writeSphere(dir, "shiny", {60, 60, 60}, true).c_str(), false, true);
    Model matte(writeSphere(dir, "matte", {60, 60, 60}, false).c_str(), false, true);
    // A cone straight down onto the top of the ball, seen from straight above.
    lightTheNight(programs.litDrawing(), {0, -50, 0}, {0, -50, 0}, {{0, {0, 25, 0}, {0, -1, 0}}});
    // The spheres share colour and shape and differ only in the white specular map; the point
    // lights are put 50 below and the camera looks down slightly off the vertical axis, so the top
    // of the ball is lit by the cone alone.
    const ViewPoint camera{{0, 6, 0.01f}, {0, 0, 0}};
    placeCamera(programs.litDrawing(), camera);
    OffscreenTarget target(64, 64);
    setGlobalGlState();

    target.clear(0, 0, 0);
    drawModel(shiny, game.shaderModel, glm::mat4(1.0f));
    const Rgb withMap = colourAt(target, target.pixels(), camera, {0, 1, 0});
    target.clear(0, 0, 0);
    drawModel(matte, game.shaderModel, glm::mat4(1.0f));
    const Rgb without = colourAt(target, target.pixels(), camera, {0, 1, 0});
    // The top seen under the cone must be more than 60 brighter with the specular map than without
    // it.
    EXPECT_GT(withMap.brightest(), without.brightest() + 60) << withMap << " vs " << without;
}

// Each fragment works out only the cones that may reach it; every eye's light must still
// arrive, whatever its element, and where cones overlap their light adds up. An eye with an
// ambient colour tints the ground outside its cone as well.
TEST(LitShaders, EveryEyesConeArrivesAndOverlappingConesAddUp) {
    GamePrograms programs;
    TempDir dir;
    Terrain ground(writeFlatIsland(dir));
    // Elements 0, 5 and 10 test the first, a middle and the last spot slot.
    const Spot first{0, {8, 20, -16}, eyeDirection()};
    const Spot middle{5, {-14, 20, -16}, eyeDirection()};
    const Spot last{10, {14, 20, -16}, eyeDirection()};
    // Looking straight up, this cone never reaches the ground, so only its ambient colour can show
    // there.
    const Spot tinting{7, {0, 20, 0}, {0, 1, 0}}; // looks at the sky
    // The point lights are moved 300 units away so they barely light the ground in view.
    lightTheNight(programs.litDrawing(), {300, 3, 300}, {300, 3, -300}, {first, middle, last, tinting});
    const ViewPoint camera{{0, 55, 45}, {0, 0, -2}};
    placeCamera(programs.litDrawing(), camera);
    OffscreenTarget target(320, 320);
    setGlobalGlState();

    // Dim enough that two overlapping pools stay below white.
    const auto render = [&](std::vector<int> lit, glm::vec3 tint) {
        for (const Shader* shader : programs.litDrawing()) {
            for (const Spot& spot : {first, middle, last, tinting}) {
                const std::string prefix = "spotLights[" + std::to_string(spot.index) + "]";
                const bool on = std::find(lit.begin(), lit.end(), spot.index) != lit.end();
                // Lit cones get diffuse and specular 0.35 and the others zero; only the sky-facing
                // eye gets an ambient colour, the tint passed in.
                setVec3(shader, prefix + ".diffuse", glm::vec3(on ? 0.35f : 0.0f));
                setVec3(shader, prefix + ".specular", glm::vec3(on ? 0.35f : 0.0f));
                setVec3(shader, prefix + ".ambient", spot.index == tinting.index ? tint : glm::vec3(0.0f));
            }
        }
        target.clear(0, 0, 0);
        ground.draw(*game.shaderTerrain);
        return target.pixels();
    };
    const float y = 0.02f;
    // Midway between the first and last pools, 3 units along x from each centre, where both cones
    // fall.
    const glm::vec3 overlap = (coneCentre(first, y) + coneCentre(last, y)) * 0.5f;
    const glm::vec3 away(25, y, 20);

    const glm::vec3 noTint(0.0f);
    const std::vector<unsigned char> moonOnly = render({}, noTint);
    const std::vector<unsigned char> firstOnly = render({first.index}, noTint);
    const std::vector<unsigned char> lastOnly = render({last.index}, noTint);
    const std::vector<unsigned char> tinted = render({}, {0.0f, 0.3f, 0.0f});
    const std::vector<unsigned char> allCones = render({first.index, middle.index, last.index}, noTint);
    target.savePng(kScreenshots + "/lit-ground-three-cones.png");

    const Rgb dark = colourAt(target, moonOnly, camera, overlap);
    const Rgb byFirst = colourAt(target, firstOnly, camera, overlap);
    const Rgb byLast = colourAt(target, lastOnly, camera, overlap);
    const Rgb byBoth = colourAt(target, allCones, camera, overlap);
    EXPECT_GT(byFirst.brightest(), dark.brightest() + 20) << byFirst << " vs " << dark;
    EXPECT_GT(byLast.brightest(), dark.brightest() + 20) << byLast << " vs " << dark;
    const auto channel = [](const Rgb& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : c.b; };
    for (int i = 0; i < 3; ++i) {
        const int base = channel(dark, i);
        // Each channel's gain over moonlight with both cones must equal the sum of the two
        // separate gains, within 4 for rounding.
        EXPECT_NEAR(channel(byBoth, i) - base, (channel(byFirst, i) - base) + (channel(byLast, i) - base), 4)
            << byBoth << " = " << byFirst << " + " << byLast << " over " << dark;
    }
    const Rgb middlePool = colourAt(target, allCones, camera, coneCentre(middle, y));
    EXPECT_GT(middlePool.brightest(),
              colourAt(target, moonOnly, camera, coneCentre(middle, y)).brightest() + 20)
        << middlePool;
    // 21 degrees off the axis, near the rim of the 22-degree cone, the light still arrives.
    const float rimTilt = glm::radians(50.0f - 21.0f);
    // This ray leaves the middle eye 29 degrees below the horizontal, 21 degrees off its 50-degree
    // axis, and is scaled by height over the sine of that tilt so it ends on the ground.
    const glm::vec3 rim = middle.position + glm::vec3(0.0f, -std::sin(rimTilt), std::cos(rimTilt)) *
                                                ((middle.position.y - y) / std::sin(rimTilt));
    const Rgb nearRim = colourAt(target, allCones, camera, rim);
    // Near the rim only a margin of 6 is asked, because the light fades between the inner angle of
    // 20 and the outer angle of 22.
    EXPECT_GT(nearRim.brightest(), colourAt(target, moonOnly, camera, rim).brightest() + 6) << nearRim;
    const Rgb plain = colourAt(target, moonOnly, camera, away);
    const Rgb tint = colourAt(target, tinted, camera, away);
    // A green ambient of 0.3 must raise green well above plain moonlight while red changes by at
    // most 1.
    EXPECT_GT(tint.g, plain.g + 10) << tint << " vs " << plain;
    EXPECT_NEAR(tint.r, plain.r, 1) << tint << " vs " << plain;
}
