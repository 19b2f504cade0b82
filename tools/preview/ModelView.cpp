/*
 * Renders each shot that modelShots lists with a rasteriser that runs on the CPU. renderModel
 * imports every part of a shot with Assimp and moves each triangle corner into scene space by the
 * part's placement. While doing so it grows a bounding box, and that box decides where the camera
 * stands for the shot's yaw and pitch. Triangles are drawn at twice the size in each direction
 * into a colour buffer and a depth buffer, and each 2×2 block is then averaged into the result.
 * Textures are loaded once per path into a map that lives only for the call, and triangles point
 * into it, so they must not outlive renderModel.
 */
#include "preview/ModelView.hpp"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// One triangle corner after placement: its position and normal are in scene space, and its texture
// coordinates are as imported.
struct Corner {
    glm::vec3 world;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Both pointers point into renderModel's texture cache; null means the material names no texture
// of that kind.
struct Triangle {
    Corner c[3];
    const Picture* diffuse;
    const Picture* specular;
};

// Applied to a point, the scale acts first, then the turn about x, then the move, so the model's
// origin ends up at position.
glm::mat4 at(glm::vec3 position, float scale, float pitchDegrees = 0.0f) {
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), position), glm::radians(pitchDegrees),
                                  glm::vec3(1, 0, 0)),
                      glm::vec3(scale));
}

} // namespace

// In the third shot, the negative scale after a half-turn about x mirrors the second hand in x: a
// point (x, y, z) becomes 0.11·(−x, y, z) before the move. The mirror reverses the triangles'
// winding, which does not matter here because renderModel draws both faces.
std::vector<ModelShot> modelShots() {
    return {
        {"box.obj: the player's crate, 2 units",
         {{"box/box.obj", glm::mat4(1.0f)}},
         {"box/crate.png", "box/crate_specular.png"},
         35,
         25},
        {"Hand.obj: glove, 6 units", {{"hand/Hand.obj", glm::mat4(1.0f)}}, {"hand/glove.png"}, -20, 20},
        {"Hand.obj beside the crate, as in the game",
         {{"box/box.obj", glm::mat4(1.0f)},
          {"hand/Hand.obj", at({1, 1, 0}, 0.11f)},
          {"hand/Hand.obj", glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(-1, 1, 0)),
                                                   glm::radians(180.0f), glm::vec3(1, 0, 0)),
                                       glm::vec3(-0.11f))}},
         {},
         180,
         12},
        {"tree.obj with its eye and a crate",
         {{"tree2/tree.obj", glm::mat4(1.0f)},
          {"eyeball/eyeball.obj", at({-0.5f, 20.0f / 18.0f, 0.0f}, 0.4f / 18.0f, 50.0f)},
          {"box/box.obj", at({0.5f, 0.0f, 0.5f}, 1.0f / 18.0f)}},
         {"tree2/bark.png", "tree2/leaves.png"},
         15,
         8},
        {"eyeball.obj: looks along +z",
         {{"eyeball/eyeball.obj", glm::mat4(1.0f)}},
         {"eyeball/eye.png", "eyeball/eye_specular.png"},
         20,
         15},
        {"grassModel.obj", {{"grass/grassModel.obj", glm::mat4(1.0f)}}, {"grass/blades.png"}, 20, 25},
        {"boat.obj: 150 units",
         {{"boat2/boat.obj", glm::mat4(1.0f)}},
         {"boat2/planks.png", "boat2/hull.png"},
         35,
         35},
        {"coin.obj",
         {{"coin/coin.obj", glm::mat4(1.0f)}},
         {"coin/coin.png", "coin/coin_specular.png"},
         25,
         10},
    };
}

Picture renderModel(const std::string& root, const ModelShot& shot, int width, int height) {
    std::map<std::string, std::unique_ptr<Picture>> textures;
    // A path is loaded on its first request, and later requests return the same pointer.
    // Picture::load falls back to a magenta image when a file cannot be read, so the pointer is
    // not null.
    auto texture = [&](const std::string& path) -> const Picture* {
        auto& slot = textures[path];
        if (!slot)
            slot = std::make_unique<Picture>(Picture::load(path));
        return slot.get();
    };

    std::vector<Triangle> triangles;
    // The bounds start inverted so that the first corner sets both of them.
    glm::vec3 low(1e30f), high(-1e30f);
    for (const ModelPart& part : shot.parts) {
        std::string path = root + "/models/" + part.obj;
        // Texture names in a material are resolved relative to the folder that holds the .obj
        // file.
        std::string folder = path.substr(0, path.rfind('/'));
        // The importer owns the scene and frees it at the end of each part, so every value needed
        // later is copied into triangles before then.
        Assimp::Importer importer;
        // FlipUVs turns v over so that v = 0 lands on the top row, which Picture::sample reads
        // first.
        const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_FlipUVs);
        if (!scene || !scene->mRootNode) {
            std::fprintf(stderr, "cannot import %s: %s\n", path.c_str(), importer.GetErrorString());
            // If any one part fails to import, the whole shot becomes a plain magenta picture.
            return Picture(width, height, glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
        }
        // The inverse transpose keeps normals perpendicular to their surfaces under non-uniform or
        // negative scales. It changes their length, so each normal is normalised after being
        // multiplied.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.placement)));
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            const aiMesh* mesh = scene->mMeshes[m];
            const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
            aiString file;
            const Picture* diffuse = nullptr;
            const Picture* specular = nullptr;
            if (material->GetTexture(aiTextureType_DIFFUSE, 0, &file) == AI_SUCCESS)
                diffuse = texture(folder + "/" + file.C_Str());
            if (material->GetTexture(aiTextureType_SPECULAR, 0, &file) == AI_SUCCESS)
                specular = texture(folder + "/" + file.C_Str());
            for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
                const aiFace& face = mesh->mFaces[f];
                if (face.mNumIndices != 3)
                    continue;
                Triangle t{};
                t.diffuse = diffuse;
                t.specular = specular;
                for (int k = 0; k < 3; ++k) {
                    unsigned i = face.mIndices[k];
                    glm::vec3 p(mesh->mVertices[i].x, mesh->mVertices[i].y, mesh->mVertices[i].z);
                    // A mesh without normals is lit as if it faced +y, and a mesh without texture
                    // coordinates samples every texel at (0, 0).
                    glm::vec3 n = mesh->mNormals ? glm::vec3(mesh->mNormals[i].x, mesh->mNormals[i].y,
                                                             mesh->mNormals[i].z)
                                                 : glm::vec3(0, 1, 0);
                    glm::vec2 uv = mesh->mTextureCoords[0]
                                       ? glm::vec2(mesh->mTextureCoords[0][i].x, mesh->mTextureCoords[0][i].y)
                                       : glm::vec2(0.0f);
                    t.c[k] = {glm::vec3(part.placement * glm::vec4(p, 1.0f)),
                              glm::normalize(normalMatrix * n), uv};
                    low = glm::min(low, t.c[k].world);
                    high = glm::max(high, t.c[k].world);
                }
                triangles.push_back(t);
            }
        }
    }

    // Supersampling with ss = 2 means a 200×100 picture is drawn at 400×200, and each output pixel
    // averages four samples.
    const int ss = 2, w = width * ss, h = height * ss;
    glm::vec3 centre = 0.5f * (low + high);
    // This is half the box's diagonal, so a sphere of this radius around the centre holds the
    // whole scene.
    float radius = 0.5f * glm::length(high - low);
    float yaw = glm::radians(shot.yawDegrees), pitch = glm::radians(shot.pitchDegrees);
    // Yaw turns away from +z about the y axis, and pitch lifts the camera above the horizon. For
    // example, yaw 0 and pitch 0 give (0, 0, 1), which puts the camera on +z looking towards −z.
    glm::vec3 eyeDir(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    const float fov = glm::radians(35.0f);
    // At a distance of radius / sin(fov / 2), the sphere just touches the vertical view cone, with
    // 2% to spare. For a 35° view that distance is about 3.39 radii.
    glm::vec3 eye = centre + eyeDir * (radius / std::sin(fov / 2) * 1.02f);
    glm::mat4 view = glm::lookAt(eye, centre, glm::vec3(0, 1, 0));
    // With the eye about 3.4 radii away, the scene lies between roughly 2.4 and 4.4 radii, well
    // inside the near and far planes.
    glm::mat4 projection =
        glm::perspective(fov, static_cast<float>(width) / height, radius * 0.05f, radius * 10.0f);
    glm::mat4 viewProjection = projection * view;
    glm::vec3 key = glm::normalize(glm::vec3(0.5f, 0.8f, 0.6f)),
              fill = glm::normalize(glm::vec3(-0.6f, 0.2f, -0.4f));

    std::vector<glm::vec3> colour(static_cast<size_t>(w) * h);
    std::vector<float> depth(static_cast<size_t>(w) * h, 1e30f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            colour[y * w + x] = glm::mix(glm::vec3(0.22f, 0.24f, 0.3f), glm::vec3(0.1f, 0.1f, 0.14f),
                                         static_cast<float>(y) / h);

    for (const Triangle& t : triangles) {
        glm::vec4 clip[3];
        glm::vec2 screen[3];
        bool behind = false;
        for (int k = 0; k < 3; ++k) {
            clip[k] = viewProjection * glm::vec4(t.c[k].world, 1.0f);
            // A triangle with any corner at or behind the camera plane is dropped whole rather
            // than clipped.
            behind = behind || clip[k].w <= 1e-4f;
            screen[k] = glm::vec2((clip[k].x / clip[k].w * 0.5f + 0.5f) * w,
                                  (0.5f - clip[k].y / clip[k].w * 0.5f) * h);
        }
        if (behind)
            continue;
        // This is twice the signed screen area, and its sign follows the winding. Dividing the
        // weights by it makes them positive inside the triangle for either winding, so no back
        // faces are culled.
        float area = (screen[1].x - screen[0].x) * (screen[2].y - screen[0].y) -
                     (screen[2].x - screen[0].x) * (screen[1].y - screen[0].y);
        if (std::fabs(area) < 1e-9f)
            continue;
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({screen[0].x, screen[1].x, screen[2].x}))));
        int x1 =
            std::min(w - 1, static_cast<int>(std::ceil(std::max({screen[0].x, screen[1].x, screen[2].x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({screen[0].y, screen[1].y, screen[2].y}))));
        int y1 =
            std::min(h - 1, static_cast<int>(std::ceil(std::max({screen[0].y, screen[1].y, screen[2].y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                glm::vec2 p(x + 0.5f, y + 0.5f);
                float b[3];
                for (int k = 0; k < 3; ++k) {
                    const glm::vec2& a = screen[(k + 1) % 3];
                    const glm::vec2& c = screen[(k + 2) % 3];
                    // The weight of corner k is the area of the sub-triangle opposite k, divided
                    // by the whole area. The three weights sum to 1, and all of them are
                    // non-negative only inside the triangle or on its edge.
                    b[k] = ((c.x - a.x) * (p.y - a.y) - (c.y - a.y) * (p.x - a.x)) / area;
                }
                if (b[0] < 0 || b[1] < 0 || b[2] < 0)
                    continue;
                // Dividing each weight by its corner's w and then by their sum makes uv, normal
                // and position interpolate correctly under perspective. Depth, z/w, is already
                // linear on screen, so it uses the plain weights.
                float iw[3] = {b[0] / clip[0].w, b[1] / clip[1].w, b[2] / clip[2].w};
                float sum = iw[0] + iw[1] + iw[2];
                float z = (b[0] * clip[0].z / clip[0].w + b[1] * clip[1].z / clip[1].w +
                           b[2] * clip[2].z / clip[2].w);
                // A smaller depth is nearer; on a tie, the triangle drawn first keeps the pixel.
                if (z >= depth[y * w + x])
                    continue;
                glm::vec2 uv(0.0f);
                glm::vec3 n(0.0f), world(0.0f);
                for (int k = 0; k < 3; ++k) {
                    uv += t.c[k].uv * (iw[k] / sum);
                    n += t.c[k].normal * (iw[k] / sum);
                    world += t.c[k].world * (iw[k] / sum);
                }
                glm::vec4 albedo =
                    t.diffuse ? t.diffuse->sample(uv.x, uv.y) : glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
                // Alpha cut-out: a texel with alpha below 0.5 leaves both colour and depth
                // untouched, so whatever lies behind it still shows.
                if (albedo.a < 0.5f)
                    continue;
                n = glm::normalize(n);
                glm::vec3 toEye = glm::normalize(eye - world);
                // Both faces are lit, because a normal pointing away from the eye is turned round.
                if (glm::dot(n, toEye) < 0.0f)
                    n = -n;
                // A normal along the key light gets 0.3 + 0.75 = 1.05, since the fill light lies
                // more than 90° from the key. Values above 1 are clamped only when the picture is
                // saved.
                float light = 0.3f + 0.75f * std::max(0.0f, glm::dot(n, key)) +
                              0.25f * std::max(0.0f, glm::dot(n, fill));
                glm::vec3 c = glm::vec3(albedo) * light;
                if (t.specular) {
                    // The Blinn-Phong highlight comes from the key light alone, with exponent 24,
                    // tinted by the specular map.
                    glm::vec3 half = glm::normalize(key + toEye);
                    c += glm::vec3(t.specular->sample(uv.x, uv.y)) * 0.8f *
                         std::pow(std::max(0.0f, glm::dot(n, half)), 24.0f);
                }
                depth[y * w + x] = z;
                colour[y * w + x] = c;
            }
    }

    Picture out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            glm::vec3 sum(0.0f);
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i)
                    sum += colour[(y * ss + j) * w + x * ss + i];
            out.at(x, y) = glm::vec4(sum / static_cast<float>(ss * ss), 1.0f);
        }
    return out;
}
