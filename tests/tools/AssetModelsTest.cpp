// Every model imports the way the game imports it, with normals, texture coordinates and
// materials whose textures exist, and has the size the game's scale factors expect.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
    std::string diffuse;
    std::string specular;
};

// Bounds start at plus and minus 1e30, so the first vertex sets both; a model with no vertices
// keeps them.
struct Loaded {
    bool ok = false;
    std::vector<MeshData> meshes;
    glm::vec3 low{1e30f}, high{-1e30f};
};

Loaded load(const std::string& relative) {
    Loaded model;
    const std::string path = std::string(UMBRA_RUNTIME_ROOT) + "/models/" + relative;
    Assimp::Importer importer;
    // Triangulate makes every face three indices, which the winding check relies on; FlipUVs flips
    // v, as the game's import does.
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_FlipUVs);
    if (!scene || scene->mFlags == AI_SCENE_FLAGS_INCOMPLETE || !scene->mRootNode) {
        // Failures are recorded without stopping the test; the caller sees ok false.
        ADD_FAILURE() << relative << ": " << importer.GetErrorString();
        return model;
    }
    // Texture names in materials are resolved against the model file's own folder.
    const std::string folder = path.substr(0, path.rfind('/'));
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        EXPECT_TRUE(mesh->HasNormals()) << relative << " mesh " << m;
        EXPECT_TRUE(mesh->HasTextureCoords(0)) << relative << " mesh " << m;
        // Returns with ok still false, even if earlier meshes were read.
        if (!mesh->HasNormals() || !mesh->HasTextureCoords(0))
            return model;
        MeshData data;
        for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
            Vertex v{{mesh->mVertices[i].x, mesh->mVertices[i].y, mesh->mVertices[i].z},
                     {mesh->mNormals[i].x, mesh->mNormals[i].y, mesh->mNormals[i].z},
                     {mesh->mTextureCoords[0][i].x, mesh->mTextureCoords[0][i].y}};
            // The bounds span all meshes together, not each on its own.
            model.low = glm::min(model.low, v.position);
            model.high = glm::max(model.high, v.position);
            data.vertices.push_back(v);
        }
        for (unsigned f = 0; f < mesh->mNumFaces; ++f)
            for (unsigned k = 0; k < mesh->mFaces[f].mNumIndices; ++k)
                data.indices.push_back(mesh->mFaces[f].mIndices[k]);
        const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
        aiString file;
        // Each mesh must name exactly one diffuse texture.
        EXPECT_EQ(aiGetMaterialTextureCount(material, aiTextureType_DIFFUSE), 1u)
            << relative << " mesh " << m;
        if (aiGetMaterialTexture(material, aiTextureType_DIFFUSE, 0, &file) == AI_SUCCESS)
            data.diffuse = folder + "/" + file.C_Str();
        if (aiGetMaterialTexture(material, aiTextureType_SPECULAR, 0, &file) == AI_SUCCESS)
            data.specular = folder + "/" + file.C_Str();
        // Only the header is read: the file must exist and have three or four channels.
        for (const std::string& texture : {data.diffuse, data.specular}) {
            if (texture.empty())
                continue;
            int w = 0, h = 0, n = 0;
            EXPECT_TRUE(stbi_info(texture.c_str(), &w, &h, &n))
                << texture << " named by " << relative << " is missing";
            EXPECT_TRUE(n == 3 || n == 4) << texture << " has " << n << " channels";
        }
        model.meshes.push_back(std::move(data));
    }
    // A scene with no meshes counts as not loaded.
    model.ok = !model.meshes.empty();
    return model;
}

// The share of triangles whose winding (counter-clockwise front) agrees with their normals.
double frontFacesAgreeWithNormals(const Loaded& model) {
    // The cross product of two edges points to the counter-clockwise front; it is compared with
    // the summed vertex normals. For a (0,0,0), b (1,0,0), c (0,1,0) it is (0,0,1), so normals
    // along +z agree.
    size_t agree = 0, total = 0;
    for (const MeshData& mesh : model.meshes)
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Vertex& a = mesh.vertices[mesh.indices[i]];
            const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
            const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
            glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // Degenerate triangles have no direction and count neither way; a model with none
            // valid gives 0.
            if (glm::length(face) < 1e-9f)
                continue;
            ++total;
            agree += glm::dot(face, a.normal + b.normal + c.normal) > 0.0f;
        }
    return total ? static_cast<double>(agree) / total : 0.0;
}

struct Rgba {
    int w = 0, h = 0, n = 0;
    std::vector<unsigned char> data;
    // Nearest texel, clamped so that uv 1.0 falls on the last column or row: w 256 and u 0.5 give
    // x 128. Four bytes per texel because readRgba asks for four.
    const unsigned char* at(glm::vec2 uv) const {
        int x = std::clamp(static_cast<int>(uv.x * w), 0, w - 1),
            y = std::clamp(static_cast<int>(uv.y * h), 0, h - 1);
        return &data[(static_cast<size_t>(y) * w + x) * 4];
    }
};

Rgba readRgba(const std::string& path) {
    Rgba image;
    // Always converts to four channels; n keeps the file's own count, which tests can check.
    unsigned char* p = stbi_load(path.c_str(), &image.w, &image.h, &image.n, 4);
    if (p) {
        image.data.assign(p, p + static_cast<size_t>(image.w) * image.h * 4);
        stbi_image_free(p);
    }
    return image;
}

} // namespace

TEST(AssetModelsTest, EveryModelHasItsSizeAndFacesOutwards) {
    struct Expected {
        const char* path;
        // Each bound must lie within tolerance of the expected value on every axis.
        glm::vec3 low, high; // bounds, within the tolerance
        float tolerance;
        bool culled; // drawn with back-face culling, so its winding must match its normals
    };
    const Expected models[] = {
        {"box/box.obj", {-1, 0, -1}, {1, 2, 1}, 0.001f, true},
        {"hand/Hand.obj", {0, -1.25f, -1.2f}, {5.8f, 2.5f, 1.2f}, 0.3f, true},
        {"tree2/tree.obj", {-0.8f, 0, -0.8f}, {0.8f, 1.55f, 0.8f}, 0.15f, false},
        {"eyeball/eyeball.obj", {-2.5f, -2.5f, -2.5f}, {2.5f, 2.5f, 2.5f}, 0.2f, true},
        {"grass/grassModel.obj", {-2.0f, 0, -2.0f}, {2.0f, 1.0f, 2.0f}, 0.5f, false},
        {"boat2/boat.obj", {-75, 0, -26}, {75, 32, 26}, 2.0f, true},
        {"coin/coin.obj", {-12.5f, -12.5f, -1.25f}, {12.5f, 12.5f, 1.25f}, 0.1f, true},
    };
    for (const Expected& e : models) {
        Loaded model = load(e.path);
        ASSERT_TRUE(model.ok) << e.path;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(model.low[axis], e.low[axis], e.tolerance)
                << e.path << " lower bound on axis " << axis;
            EXPECT_NEAR(model.high[axis], e.high[axis], e.tolerance)
                << e.path << " upper bound on axis " << axis;
        }
        if (e.culled) {
            EXPECT_GT(frontFacesAgreeWithNormals(model), 0.99)
                << e.path << " has faces wound against their normals";
        }
    }
}

TEST(AssetModelsTest, TheTreeReachesOverTheEyeThatHangsFromIt) {
    // The eye hangs at (-9, 20, 0) / 18 from the base with radius 2.5 x 0.4 / 18: some of
    // the canopy reaches 0.6 to the -x side around 1.1 high, and there is wood above the eye.
    Loaded tree = load("tree2/tree.obj");
    ASSERT_TRUE(tree.ok);
    bool reachesOut = false, heldFromAbove = false;
    // The eye centre (-9, 20, 0) / 18 is x -0.5 and y about 1.111; its radius 2.5 * 0.4 / 18 is
    // 1/18, about 0.056.
    const glm::vec3 eye(-0.5f, 20.0f / 18.0f, 0.0f);
    const float eyeRadius = 1.0f / 18.0f;
    for (const MeshData& mesh : tree.meshes)
        for (const Vertex& v : mesh.vertices) {
            // Some canopy vertex at x at most -0.6, between heights 1.0 and 1.3.
            reachesOut =
                reachesOut || (v.position.x <= -0.6f && v.position.y >= 1.0f && v.position.y <= 1.3f);
            glm::vec2 offset(v.position.x - eye.x, v.position.z - eye.z);
            // Wood within 0.03 horizontally of the eye's axis, between the eye's top (about 1.167)
            // and 0.06 above it (about 1.227).
            heldFromAbove =
                heldFromAbove || (glm::length(offset) < 0.03f && v.position.y > eye.y + eyeRadius &&
                                  v.position.y < eye.y + eyeRadius + 0.06f);
        }
    EXPECT_TRUE(reachesOut);
    EXPECT_TRUE(heldFromAbove);
}

TEST(AssetModelsTest, TheEyeballLooksAlongPlusZ) {
    Loaded eye = load("eyeball/eyeball.obj");
    ASSERT_TRUE(eye.ok);
    Rgba texture = readRgba(eye.meshes[0].diffuse);
    ASSERT_FALSE(texture.data.empty());
    const Vertex* front = nullptr;
    const Vertex* back = nullptr;
    // The vertices farthest along +z and -z; on ties the first one found is kept.
    for (const Vertex& v : eye.meshes[0].vertices) {
        if (!front || v.position.z > front->position.z)
            front = &v;
        if (!back || v.position.z < back->position.z)
            back = &v;
    }
    const unsigned char* pupil = texture.at(front->uv);
    const unsigned char* white = texture.at(back->uv);
    // Channel sums out of 765: under 120 is dark, over 550 nearly white.
    EXPECT_LT(pupil[0] + pupil[1] + pupil[2], 120) << "the pupil is not at +z";
    EXPECT_GT(white[0] + white[1] + white[2], 550) << "the back of the eye is not white";
}

TEST(AssetModelsTest, GrassBladesAreCutOutByAlpha) {
    Loaded grass = load("grass/grassModel.obj");
    ASSERT_TRUE(grass.ok);
    Rgba blades = readRgba(grass.meshes[0].diffuse);
    // The file itself must carry alpha; readRgba would otherwise fill it in as opaque.
    ASSERT_EQ(blades.n, 4);
    size_t clear = 0, solid = 0;
    // The alpha bytes sit at offsets 3, 7, 11 and so on.
    for (size_t i = 3; i < blades.data.size(); i += 4) {
        clear += blades.data[i] < 25;
        solid += blades.data[i] > 230;
    }
    const size_t pixels = blades.data.size() / 4;
    // More than a fifth nearly transparent and more than a tenth nearly opaque, so the blades are
    // cut out rather than faded.
    EXPECT_GT(clear, pixels / 5);
    EXPECT_GT(solid, pixels / 10);
}

TEST(AssetModelsTest, TheCoinIsGoldWithASpecularMap) {
    Loaded coin = load("coin/coin.obj");
    ASSERT_TRUE(coin.ok);
    for (const MeshData& mesh : coin.meshes) {
        EXPECT_FALSE(mesh.specular.empty());
        Rgba diffuse = readRgba(mesh.diffuse);
        ASSERT_FALSE(diffuse.data.empty());
        // Gold at the texture's centre means red over blue by more than 60 and green over blue by
        // more than 30.
        const unsigned char* centre = diffuse.at({0.5f, 0.5f});
        EXPECT_GT(centre[0], centre[2] + 60) << "the coin's face is not gold";
        EXPECT_GT(centre[1], centre[2] + 30) << "the coin's face is not gold";
    }
}
