#pragma once

#include "render/Mesh.hpp"

#include <string>
#include <vector>

struct aiMesh;
struct aiNode;
struct aiScene;
class Shader;

// An OBJ model with its materials, imported through Assimp into one Mesh per imported mesh.
// A model that cannot be imported reports the importer's reason and stays empty: it draws
// nothing and counts no triangles.
class Model {
public:
    Model(const char* path, bool upNormals, bool cullFaces);
    virtual ~Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Draws every mesh with the shader's program, which the caller has made current and
    // given its "model" matrix. Returns the triangle count.
    virtual unsigned int draw(const Shader& shader);
    // The wire-frame twin: the same index lists as GL_LINES.
    virtual unsigned int drawLines(const Shader& shader);

    unsigned int triangleCount() const;
    // The corners of the box around every vertex of the model as imported, in model space;
    // both zero for a model without vertices.
    const glm::vec3& getLow() const { return low; }
    const glm::vec3& getHigh() const { return high; }

    // Re-apply the texture-sampling switches of the game state to every mesh texture.
    void applyTextureFilter();
    void applyMipmapFilter();

    std::vector<Mesh> meshes;
    std::string path;      // the file it was imported from
    std::string directory; // the model path up to its last "/", or "." for a bare file name
    bool upNormals;        // every normal becomes (0, 1, 0), for flat cards such as grass
    bool cullFaces;        // false: drawn two-sided

private:
    void load(const std::string& path);
    void processNode(const aiNode* node, const aiScene* scene);
    Mesh processMesh(const aiMesh* mesh, const aiScene* scene) const;
    unsigned int drawMeshes(const Shader& shader, bool lines);

    glm::vec3 low{0.0f};
    glm::vec3 high{0.0f};
};
