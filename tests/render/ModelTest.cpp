/*
 * Builds OBJ and MTL text and small PNGs in a temporary directory, imports them through Model, and
 * checks what the meshes, textures and GL state look like afterwards. Every test that touches GL
 * first makes a GlContext. Several tests reset the global `game` and change its savings or
 * switches. Those values must be set before the import or apply call that reads them. Texture
 * lifetime is tracked across models through the process-wide `imageDecodes()` counter, so tests
 * compare differences rather than absolute counts.
 */
#include "render/Model.hpp"

#include "app/AssetFile.hpp"
#include "app/GameState.hpp"
#include "render/ImageFile.hpp"
#include "render/Shader.hpp"
#include "render/TextureLoading.hpp"

#include "tests/support/GlContext.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/OffscreenTarget.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A unit quad in the x-y plane facing +z, as two triangles.
const char* const kQuadObj = R"(mtllib quad.mtl
v -1 -1 0
v 1 -1 0
v 1 1 0
v -1 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
usemtl painted
f 1/1/1 2/2/1 3/3/1
f 1/1/1 3/3/1 4/4/1
)";

// The material names a diffuse map and then a specular map, and the first test expects them in
// that order in the mesh's texture list.
const char* const kQuadMtl = R"(newmtl painted
Kd 1 1 1
map_Kd colour.png
map_Ks shine.png
)";

// Two objects whose materials both name the same image.
const char* const kTwinObj = R"(mtllib twins.mtl
v 0 0 0
v 1 0 0
v 0 1 0
v 2 0 0
v 3 0 0
v 2 1 0
o left
usemtl first
f 1 2 3
o right
usemtl second
f 4 5 6
)";

// Both materials name the same image. The decode-once test appends a specular map to `second` and
// adds a third material.
const char* const kTwinMtl = R"(newmtl first
map_Kd colour.png
newmtl second
map_Kd colour.png
)";

// No material library, no texture coordinates, no normals.
const char* const kBareObj = R"(v 0 0 0
v 1 0 0
v 0 1 0
f 1 2 3
)";

// Writes a 2×2 RGB image of one colour: 12 bytes are four pixels of three bytes, and the row
// stride of 6 is two pixels of three bytes.
void writePng(const TempDir& dir, const std::string& name, unsigned char r, unsigned char g,
              unsigned char b) {
    const std::vector<unsigned char> pixels = {r, g, b, r, g, b, r, g, b, r, g, b};
    stbi_write_png(dir.file(name).c_str(), 2, 2, 3, pixels.data(), 6);
}

// The two images and the MTL are written before the OBJ, so the import finds everything it names.
// The returned string is the OBJ's full path.
std::string writeQuadModel(const TempDir& dir) {
    writePng(dir, "colour.png", 200, 120, 40);
    writePng(dir, "shine.png", 255, 255, 255);
    dir.write("quad.mtl", kQuadMtl);
    return dir.write("quad.obj", kQuadObj);
}

// `aNormal.xy` is folded into uv so the normal attribute is read and stays an active input.
const char* const kSamplerVertex = R"(#version 330 core
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec3 aNormal;
layout (location = 2) in vec2 aTexCoords;
uniform mat4 model;
out vec2 uv;
void main() { uv = aTexCoords + aNormal.xy; gl_Position = model * vec4(aPos, 1.0); }
)";

// Uses every sampler and material value so that none is optimised away.
const char* const kSamplerFragment = R"(#version 330 core
uniform sampler2D texture_diffuse1;
uniform sampler2D texture_diffuse2;
uniform sampler2D texture_specular1;
uniform float hasSpecularTexture;
uniform float shininess;
in vec2 uv;
out vec4 FragColor;
void main() {
    FragColor = texture(texture_diffuse1, uv) + texture(texture_diffuse2, uv)
              + texture(texture_specular1, uv) * hasSpecularTexture + vec4(shininess);
}
)";

// Compiles the two shaders from files in the test's directory, makes the program current and sets
// `model` to identity. With that matrix the quad spans clip space from -1 to 1. Tests that need
// another transform overwrite the uniform after construction.
class SamplerProgram {
public:
    explicit SamplerProgram(const TempDir& dir)
        : shader(dir.write("samplerVert.txt", kSamplerVertex).c_str(),
                 dir.write("samplerFrag.txt", kSamplerFragment).c_str()) {
        shader.use();
        glUniformMatrix4fv(glGetUniformLocation(shader.program, "model"), 1, GL_FALSE,
                           &glm::mat4(1.0f)[0][0]);
    }
    Shader shader;
};

// Counts pixels whose red byte is non-zero, stepping four bytes per RGBA pixel. A target cleared
// to black with nothing drawn gives 0.
int litPixels(const OffscreenTarget& target) {
    int count = 0;
    const std::vector<unsigned char> rgba = target.pixels();
    for (size_t i = 0; i < rgba.size(); i += 4) {
        count += rgba[i] > 0 ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(Model, MaterialTexturesLoadDiffuseThenSpecularFromTheModelsDirectory) {
    GlContext context;
    TempDir dir;
    // The second flag false keeps the file's normals, and the third flag true gives the culled
    // kind of model, as the later tests show.
    Model model(writeQuadModel(dir).c_str(), false, true);

    // The directory is the part of the OBJ path before its file name, and textures are looked up
    // there.
    EXPECT_EQ(model.directory, dir.path);
    ASSERT_EQ(model.meshes.size(), 1u);
    const Mesh& mesh = model.meshes[0];
    ASSERT_EQ(mesh.textures.size(), 2u);
    EXPECT_EQ(mesh.textures[0].kind, "texture_diffuse");
    EXPECT_EQ(mesh.textures[0].path, "colour.png");
    EXPECT_EQ(mesh.textures[1].kind, "texture_specular");
    EXPECT_EQ(mesh.textures[1].path, "shine.png");
    EXPECT_TRUE(glIsTexture(mesh.textures[0].id));

    // The importer gives each face corner a vertex; the two corners the triangles share are
    // joined.
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // Six face corners become four vertices: the second triangle's first and second corners equal
    // vertices 0 and 2 and reuse those indices.
    EXPECT_EQ(mesh.indices, (std::vector<unsigned int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(model.triangleCount(), 2u);
    for (const Vertex& vertex : mesh.vertices) {
        EXPECT_EQ(vertex.normal, glm::vec3(0.0f, 0.0f, 1.0f));
    }
    // Texture coordinates are flipped on import: the file's v = 0 corner becomes v = 1.
    EXPECT_EQ(mesh.vertices[0].position, glm::vec3(-1.0f, -1.0f, 0.0f));
    // The file's vt 0 0 arrives as (0, 1).
    EXPECT_EQ(mesh.vertices[0].texCoords, glm::vec2(0.0f, 1.0f));
}

// Joined are only vertices equal in all 32 bytes: -0 and 0 stay apart, as do equal positions
// with other texture coordinates. Indices beyond the list are left as they are.
TEST(Model, JoiningKeepsOneCopyOfVerticesThatAreTheSameBitForBit) {
    const Vertex a{{1, 2, 3}, {0, 1, 0}, {0.5f, 0.5f}};
    const Vertex b{{1, 2, 3}, {0, 1, 0}, {0.5f, 0.25f}};
    const Vertex c{{1, 2, 3}, {-0.0f, 1, 0}, {0.5f, 0.5f}};
    const Vertex d{{4, 5, 6}, {0, 0, 1}, {0, 0}};
    std::vector<Vertex> vertices = {a, b, a, c, b, d, d};
    // Traced: first copies keep their order, so a→0, b→1, c→2, d→3. Old indices 0..6 map to
    // 0,1,0,2,1,3,3, old 2 maps to 0, and 99 is past the list and passes through unchanged.
    std::vector<unsigned int> indices = {0, 1, 2, 3, 4, 5, 6, 2, 99};
    joinIdenticalVertices(vertices, indices);

    const std::vector<Vertex> expected = {a, b, c, d};
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // memcmp rather than ==: float comparison would call c's -0 equal to a's 0, but joining
        // compares bytes.
        EXPECT_EQ(std::memcmp(&vertices[i], &expected[i], sizeof(Vertex)), 0) << i;
    }
    EXPECT_EQ(indices, (std::vector<unsigned int>{0, 1, 0, 2, 1, 3, 3, 0, 99}));
}

TEST(Model, WithoutJoiningEveryFaceCornerHasItsOwnVertex) {
    GlContext context;
    TempDir dir;
    const std::string path = writeQuadModel(dir);
    // Resetting `game` keeps switches from earlier tests out. `joinedVertices` is read during
    // import, so it is set before each constructor.
    game = GameState{};
    game.savings.joinedVertices = false;
    const Model apart(path.c_str(), false, true);
    game.savings.joinedVertices = true;
    const Model joined(path.c_str(), false, true);

    const Mesh& corners = apart.meshes.at(0);
    ASSERT_EQ(corners.vertices.size(), 6u);
    EXPECT_EQ(corners.indices, (std::vector<unsigned int>{0, 1, 2, 3, 4, 5}));
    // Corner by corner, both imports draw the same vertices.
    const Mesh& shared = joined.meshes.at(0);
    ASSERT_EQ(shared.indices.size(), corners.indices.size());
    // Joining only renames vertices, so following the indices corner by corner must reach
    // byte-identical vertices in both imports.
    for (size_t i = 0; i < corners.indices.size(); ++i) {
        EXPECT_EQ(std::memcmp(&corners.vertices[corners.indices[i]], &shared.vertices[shared.indices[i]],
                              sizeof(Vertex)),
                  0)
            << "corner " << i;
    }
    // The bounds come out as the quad's corners whether or not vertices were joined.
    EXPECT_EQ(apart.getLow(), glm::vec3(-1, -1, 0));
    EXPECT_EQ(joined.getHigh(), glm::vec3(1, 1, 0));
}

TEST(Model, SamplersAreNumberedPerKindOnConsecutiveUnits) {
    GlContext context;
    TempDir dir;
    writePng(dir, "a.png", 255, 0, 0);
    writePng(dir, "b.png", 0, 255, 0);
    writePng(dir, "s.png", 0, 0, 255);
    std::vector<MeshTexture> textures(3);
    // Each texture is loaded by file name relative to the directory given as the second argument.
    textures[0] = {loadTextureFromFile("a.png", dir.path), "texture_diffuse", "a.png"};
    textures[1] = {loadTextureFromFile("b.png", dir.path), "texture_diffuse", "b.png"};
    textures[2] = {loadTextureFromFile("s.png", dir.path), "texture_specular", "s.png"};
    const std::vector<Vertex> vertices = {
        {{0, 0, 0}, {0, 0, 1}, {0, 0}}, {{1, 0, 0}, {0, 0, 1}, {1, 0}}, {{0, 1, 0}, {0, 0, 1}, {0, 1}}};
    // The mesh is made directly from the three textures, two of kind diffuse and one specular, in
    // that order.
    Mesh mesh(vertices, {0, 1, 2}, textures);

    SamplerProgram program(dir);
    mesh.draw(program.shader);
    // Numbering counts per kind (diffuse1, diffuse2, specular1), while units count across all
    // textures (0, 1, 2).
    EXPECT_EQ(uniformInt(program.shader, "texture_diffuse1"), 0);
    EXPECT_EQ(uniformInt(program.shader, "texture_diffuse2"), 1);
    EXPECT_EQ(uniformInt(program.shader, "texture_specular1"), 2);
    // The draw itself sets these two material uniforms; 1 because the mesh has a specular texture.
    EXPECT_EQ(uniformFloat(program.shader, "hasSpecularTexture"), 1.0f);
    EXPECT_EQ(uniformFloat(program.shader, "shininess"), 16.0f);
    for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1, GL_TEXTURE2}) {
        // Subtracting GL_TEXTURE0 prints the unit's number rather than its enum value.
        EXPECT_EQ(boundTexture(unit), 0) << "unit " << unit - GL_TEXTURE0 << " is released after the draw";
    }
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE2) << "the last unit used stays active";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Model, AMeshWithoutTexturesTouchesNoTextureUnit) {
    GlContext context;
    TempDir dir;
    // The bare OBJ gives one mesh with no material, hence no textures.
    Model model(dir.write("bare.obj", kBareObj).c_str(), false, true);
    ASSERT_EQ(model.meshes.size(), 1u);
    EXPECT_TRUE(model.meshes[0].textures.empty());

    SamplerProgram program(dir);
    // Non-default values are set first so the draw's own settings of 0 and 16 can be seen to
    // overwrite them.
    glUniform1f(glGetUniformLocation(program.shader.program, "hasSpecularTexture"), 1.0f);
    glUniform1f(glGetUniformLocation(program.shader.program, "shininess"), 3.0f);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // A texture on unit 0 and unit 3 left active let the test see that a draw without textures
    // changes neither.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE3);

    // The draw returns the number of triangles drawn, one for the bare triangle.
    EXPECT_EQ(model.draw(program.shader), 1u);
    EXPECT_EQ(uniformFloat(program.shader, "hasSpecularTexture"), 0.0f);
    EXPECT_EQ(uniformFloat(program.shader, "shininess"), 16.0f);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE3);
    EXPECT_EQ(boundTexture(GL_TEXTURE0), static_cast<GLint>(texture));
}

TEST(Model, MissingNormalsAndTextureCoordinatesAndTheUpNormalsSwitch) {
    GlContext context;
    TempDir dir;
    const std::string bare = dir.write("bare.obj", kBareObj);
    // The file has no normals or texture coordinates. Coordinates come out as zero and normals as
    // the face normal. Corners (0,0,0), (1,0,0), (0,1,0) run counter-clockwise seen from +z, so
    // the normal is +z.
    Model derived(bare.c_str(), false, true);
    ASSERT_EQ(derived.meshes.size(), 1u);
    for (const Vertex& vertex : derived.meshes[0].vertices) {
        EXPECT_EQ(vertex.texCoords, glm::vec2(0.0f, 0.0f));
        EXPECT_EQ(vertex.normal, glm::vec3(0.0f, 0.0f, 1.0f)) << "the face's own normal";
    }

    // With the second flag true, every normal is (0, 1, 0) even though the file gives +z.
    Model up(writeQuadModel(dir).c_str(), true, false);
    ASSERT_EQ(up.meshes.size(), 1u);
    for (const Vertex& vertex : up.meshes[0].vertices) {
        EXPECT_EQ(vertex.normal, glm::vec3(0.0f, 1.0f, 0.0f));
    }
}

// A model of many groups whose materials name the same images: each image is decoded and
// uploaded once, for every mesh, material and model that names it, and goes with the last of them.
TEST(Model, ATextureNamedByManyMeshesIsDecodedOnce) {
    GlContext context;
    TempDir dir;
    writePng(dir, "colour.png", 10, 20, 30);
    writePng(dir, "shine.png", 40, 50, 60);
    // `map_Ks` lands under `second`, the last material of kTwinMtl. Then `third` names only the
    // colour image.
    dir.write("twins.mtl", std::string(kTwinMtl) + "map_Ks ./shine.png\nnewmtl third\nmap_Kd colour.png\n");
    std::string obj = "mtllib twins.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n";
    constexpr int kGroups = 60;
    for (int group = 0; group < kGroups; ++group) {
        const char* material[] = {"first", "second", "third"};
        // Materials cycle first, second, third, so each of the 60 groups reuses one of three
        // materials, 20 times each.
        obj += "o part" + std::to_string(group) + "\nusemtl " + material[group % 3] + "\nf 1 2 3\n";
    }
    const std::string path = dir.write("many.obj", obj);

    // The decode counter runs for the whole process, so only the difference from here is compared.
    const long long before = imageDecodes();
    auto model = std::make_unique<Model>(path.c_str(), false, true);
    auto again = std::make_unique<Model>(path.c_str(), false, true);
    // Two models and 60 meshes, yet only two images are decoded.
    EXPECT_EQ(imageDecodes() - before, 2) << "colour.png and shine.png, once each";
    ASSERT_EQ(model->meshes.size(), static_cast<size_t>(kGroups));
    const GLuint colour = model->meshes[0].textures.at(0).id;
    // Mesh 1 uses `second`, whose textures are the colour image and then the shine image.
    const GLuint shine = model->meshes[1].textures.at(1).id;
    EXPECT_NE(colour, shine);
    for (const Model* each : {model.get(), again.get()}) {
        for (const Mesh& mesh : each->meshes) {
            ASSERT_FALSE(mesh.textures.empty());
            EXPECT_EQ(mesh.textures[0].id, colour);
            for (size_t i = 1; i < mesh.textures.size(); ++i) {
                EXPECT_EQ(mesh.textures[i].id, shine);
            }
        }
    }
    EXPECT_EQ(model->triangleCount(), static_cast<unsigned int>(kGroups));

    // The first model is destroyed while the second still names both textures.
    model.reset();
    EXPECT_TRUE(glIsTexture(colour)) << "the other model still draws with it";
    again.reset();
    EXPECT_FALSE(glIsTexture(colour));
    EXPECT_FALSE(glIsTexture(shine));
    const Model afterwards(path.c_str(), false, true);
    // After the last model goes, both images are decoded again, making 2 + 2.
    EXPECT_EQ(imageDecodes() - before, 4) << "gone with its last model, read again for a new one";
}

// Every mesh is a draw of its own in every pass: a model of more than the bound is refused
// before a mesh or texture is made.
TEST(Model, AModelOfMoreMeshesThanTheBoundIsRefused) {
    GlContext context;
    TempDir dir;
    std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // `<=` runs kModelMeshes + 1 times, one object past the bound. The counter's type matches the
    // bound's so the comparison stays unsigned.
    for (std::uint64_t group = 0; group <= assetLimits::kModelMeshes; ++group) {
        obj += "o part" + std::to_string(group) + "\nf 1 2 3\n";
    }
    const std::string path = dir.write("many.obj", obj);
    ::testing::internal::CaptureStdout();
    // Refusal prints the two-line message compared below and leaves the model without meshes.
    const Model model(path.c_str(), false, true);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR: Fehler beim Laden von ASSIMP Model : too many meshes\n" + path + " has " +
                  std::to_string(assetLimits::kModelMeshes + 1) + " meshes, more than the largest allowed, " +
                  std::to_string(assetLimits::kModelMeshes) + " meshes\n");
    EXPECT_TRUE(model.meshes.empty());
}

TEST(Model, AMissingFileIsReportedAndLeavesAnEmptyModel) {
    GlContext context;
    TempDir dir;
    const std::string path = dir.file("nothing-here.obj");
    ::testing::internal::CaptureStdout();
    Model model(path.c_str(), false, true);
    const std::string out = ::testing::internal::GetCapturedStdout();

    const std::string prefix = "ERROR: Fehler beim Laden von ASSIMP Model : ";
    // rfind from position 0 matches only at the start, so this checks that the output begins with
    // the prefix.
    ASSERT_EQ(out.rfind(prefix, 0), 0u) << out;
    EXPECT_GT(out.size(), prefix.size() + 1) << "the importer's reason follows";
    const size_t firstEnd = out.find('\n');
    // Everything after the first newline must be exactly the second line.
    EXPECT_EQ(out.substr(firstEnd + 1), path + " could not be imported\n") << "a second line names the file";
    EXPECT_TRUE(model.meshes.empty());
    EXPECT_EQ(model.triangleCount(), 0u);

    SamplerProgram program(dir);
    // An empty model draws nothing in either mode and raises no GL error.
    EXPECT_EQ(model.draw(program.shader), 0u);
    EXPECT_EQ(model.drawLines(program.shader), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Model, TriangleCountDividesEachMeshsIndexCountByThree) {
    GlContext context;
    ::testing::internal::CaptureStdout();
    // Importing a path that does not exist leaves an empty model to add meshes to by hand. Its
    // message is captured and dropped.
    Model model("/nonexistent/empty.obj", false, true);
    ::testing::internal::GetCapturedStdout();
    const std::vector<Vertex> vertices(3, Vertex{{0, 0, 0}, {0, 1, 0}, {0, 0}});
    model.meshes.emplace_back(vertices, std::vector<unsigned int>{0, 1, 2, 0, 1, 2},
                              std::vector<MeshTexture>{});
    model.meshes.emplace_back(vertices, std::vector<unsigned int>{0, 1, 2, 0, 1, 2, 0},
                              std::vector<MeshTexture>{});
    // Integer division: 6 indices give 2 triangles, and 7 also give 2, so the total is 4.
    EXPECT_EQ(model.triangleCount(), 4u);
}

TEST(Model, APathWithoutASlashFindsItsTexturesInTheWorkingDirectory) {
    GlContext context;
    TempDir dir;
    writeQuadModel(dir);
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working directory is restored right after the constructor, before any ASSERT can end the
    // test early, because the import does all texture loading.
    std::filesystem::current_path(dir.path);
    Model model("quad.obj", false, true);
    std::filesystem::current_path(previous);

    // A path with no slash gives "." as its directory.
    EXPECT_EQ(model.directory, ".");
    ASSERT_EQ(model.meshes.size(), 1u);
    ASSERT_EQ(model.meshes[0].textures.size(), 2u);
    EXPECT_TRUE(glIsTexture(model.meshes[0].textures[0].id));
}

TEST(Model, FilterSwitchesReachEveryTexture) {
    GlContext context;
    TempDir dir;
    Model model(writeQuadModel(dir).c_str(), false, true);
    const std::vector<MeshTexture>& textures = model.meshes.at(0).textures;
    ASSERT_EQ(textures.size(), 2u);

    game = GameState{};
    // Filtering is read from `game.switches` when the apply call runs, not at import.
    game.switches.textureLinear = false;
    model.applyTextureFilter();
    for (const MeshTexture& texture : textures) {
        EXPECT_EQ(textureParameter(texture.id, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    }
    game.switches.textureLinear = true;
    model.applyTextureFilter();
    EXPECT_EQ(textureParameter(textures[1].id, GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    // Mode 1 is nearest-mipmap-nearest, mode 2 is plain linear and mode 0 is linear-mipmap-linear.
    // Mode 0 comes last so it stays set below.
    const std::vector<std::pair<int, GLint>> modes = {
        {1, GL_NEAREST_MIPMAP_NEAREST}, {2, GL_LINEAR}, {0, GL_LINEAR_MIPMAP_LINEAR}};
    for (const auto& [mode, filter] : modes) {
        game.switches.mipmapMode = mode;
        model.applyMipmapFilter();
        for (const MeshTexture& texture : textures) {
            EXPECT_EQ(textureParameter(texture.id, GL_TEXTURE_MIN_FILTER), filter) << "mode " << mode;
        }
    }
    model.applyMipmapFilter();
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // The apply call binds each texture in turn and leaves the last one bound.
    EXPECT_EQ(bound, static_cast<GLint>(textures.back().id)) << "the last texture set stays bound";
}

// The quad is seen from behind. A culled model leaves the picture empty, a two-sided one
// fills it, and either way culling is on again afterwards; the wire-frame twin draws only
// edges and reports the same count.
TEST(Model, CullingChoiceAndWireFrameTwin) {
    GlContext context;
    TempDir dir;
    const std::string path = writeQuadModel(dir);
    Model culled(path.c_str(), false, true);
    Model twoSided(path.c_str(), false, false);
    OffscreenTarget target(32, 32);
    ASSERT_TRUE(target.complete);
    SamplerProgram program(dir);
    // Negating x reverses the winding on screen, so the quad's front faces away. The 0.9 scale
    // covers 0.81 of 1024 pixels, about 829, above the 768 checked below.
    const glm::mat4 turned = glm::mat4(glm::mat3(-0.9f, 0, 0, 0, 0.9f, 0, 0, 0, -0.9f));
    glUniformMatrix4fv(glGetUniformLocation(program.shader.program, "model"), 1, GL_FALSE, &turned[0][0]);
    // The test sets back-face culling, the state the two-sided model must find again after its
    // draw.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    target.clear(0, 0, 0);
    EXPECT_EQ(culled.draw(program.shader), 2u);
    EXPECT_EQ(litPixels(target), 0);

    target.clear(0, 0, 0);
    EXPECT_EQ(twoSided.draw(program.shader), 2u);
    const int filled = litPixels(target);
    EXPECT_GT(filled, 32 * 32 * 3 / 4);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint mode = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &mode);
    EXPECT_EQ(mode, GL_BACK);

    target.clear(0, 0, 0);
    EXPECT_EQ(twoSided.drawLines(program.shader), 2u);
    const int lines = litPixels(target);
    EXPECT_GT(lines, 0);
    // Edges of the two triangles light far fewer pixels than the filled quad.
    EXPECT_LT(lines, filled / 2);
}

// The shadow pass culls front faces and a test may have culling off: a two-sided model
// puts back whatever it found, for the caster drawn after it.
TEST(Model, TwoSidedDrawPutsBackTheCullingStateFound) {
    GlContext context;
    TempDir dir;
    const std::string path = writeQuadModel(dir);
    Model twoSided(path.c_str(), false, false);
    SamplerProgram program(dir);
    const struct {
        bool on;
        GLenum face;
    } states[] = {{true, GL_FRONT}, {true, GL_BACK}, {false, GL_FRONT}, {false, GL_BACK}};
    for (const auto& state : states) {
        if (state.on) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glCullFace(state.face);
        twoSided.draw(program.shader);
        twoSided.drawLines(program.shader);
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE), state.on ? GL_TRUE : GL_FALSE);
        GLint mode = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &mode);
        EXPECT_EQ(mode, static_cast<GLint>(state.face));
    }
}

// The paths are relative, so this test needs a working directory beside `models`. An empty capture
// means nothing was reported during import.
TEST(Model, EveryGameModelImportsWithTexturedMeshes) {
    GlContext context;
    for (const char* path :
         {"../models/box/box.obj", "../models/tree2/tree.obj", "../models/eyeball/eyeball.obj",
          "../models/grass/grassModel.obj", "../models/boat2/boat.obj", "../models/coin/coin.obj",
          "../models/hand/Hand.obj"}) {
        ::testing::internal::CaptureStdout();
        Model model(path, false, true);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << path;
        EXPECT_GT(model.triangleCount(), 0u) << path;
        for (const Mesh& mesh : model.meshes) {
            ASSERT_FALSE(mesh.textures.empty()) << path;
            EXPECT_EQ(mesh.textures[0].kind, "texture_diffuse") << path;
            EXPECT_EQ(mesh.indices.size() % 3, 0u) << path;
        }
    }
}
