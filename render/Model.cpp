#include "render/Model.hpp"

#include "app/AssetFile.hpp"
#include "app/GameState.hpp"
#include "app/StartupWatch.hpp"
#include "render/GlState.hpp"
#include "render/ImportFileSystem.hpp"
#include "render/TextureCache.hpp"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <iostream>
#include <optional>

namespace {

glm::vec3 toVec3(const aiVector3D& v) {
    return {v.x, v.y, v.z};
}

// The importer is not asked for normals; a mesh that comes without them gets the average of
// its face normals at every corner, so it is still lit from the right side.
std::vector<glm::vec3> averagedFaceNormals(const aiMesh* mesh) {
    std::vector<glm::vec3> normals(mesh->mNumVertices, glm::vec3(0.0f));
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
        const aiFace& face = mesh->mFaces[f];
        if (face.mNumIndices < 3) {
            continue;
        }
        const glm::vec3 a = toVec3(mesh->mVertices[face.mIndices[0]]);
        const glm::vec3 b = toVec3(mesh->mVertices[face.mIndices[1]]);
        const glm::vec3 c = toVec3(mesh->mVertices[face.mIndices[2]]);
        const glm::vec3 faceNormal = glm::cross(b - a, c - a);
        for (unsigned int i = 0; i < face.mNumIndices; ++i) {
            normals[face.mIndices[i]] += faceNormal;
        }
    }
    for (glm::vec3& normal : normals) {
        const float length = glm::length(normal);
        normal = length > 0.0f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    return normals;
}

// Every texture of one kind that the material names, from the model's folder; a file that
// another mesh or model already uses is not read again.
std::vector<MeshTexture> loadMaterialTextures(const aiMaterial* material, aiTextureType type,
                                              const std::string& kind, const std::string& directory) {
    std::vector<MeshTexture> textures;
    const unsigned int count = aiGetMaterialTextureCount(material, type);
    for (unsigned int i = 0; i < count; ++i) {
        aiString path;
        aiGetMaterialTexture(material, type, i, &path);
        MeshTexture texture;
        texture.path = path.C_Str();
        texture.shared = sharedMaterialTexture(texture.path, directory);
        texture.id = texture.shared->id;
        texture.kind = kind;
        textures.push_back(texture);
    }
    return textures;
}

// Within a mesh of many faces the window is answered every this many faces.
constexpr unsigned int kFacesBetweenAnswers = 16384;

} // namespace

Model::Model(const char* path, bool upNormals, bool cullFaces)
    : path(path), upNormals(upNormals), cullFaces(cullFaces) {
    load(path);
}

void Model::load(const std::string& path) {
    Assimp::Importer importer;
    auto* files = new ImportFileSystem;
    importer.SetIOHandler(files); // the importer owns it
    const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_FlipUVs);
    answerWindowDuringStartup();
    const bool imported = scene && !(scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) && scene->mRootNode;
    if (!imported) {
        std::cout << "ERROR: Fehler beim Laden von ASSIMP Model : " << importer.GetErrorString() << std::endl;
    }
    // Every refused file is named: the model's own, or a material library, without which the
    // model is drawn untextured.
    const std::vector<std::string>& refusals = files->getRefusals();
    for (const std::string& refusal : refusals) {
        std::cout << refusal << std::endl;
    }
    if (!imported) {
        if (refusals.empty()) {
            std::cout << path << " could not be imported" << std::endl;
        }
        return;
    }
    // Every mesh is a draw of its own in every pass, and its vertex array and buffers.
    if (scene->mNumMeshes > assetLimits::kModelMeshes) {
        std::cout << "ERROR: Fehler beim Laden von ASSIMP Model : too many meshes\n"
                  << beyondBound(path, "has " + std::to_string(scene->mNumMeshes) + " meshes",
                                 std::to_string(assetLimits::kModelMeshes) + " meshes")
                  << std::endl;
        return;
    }
    // A bare file name lies in the working directory, and so do its textures.
    const size_t slash = path.find_last_of('/');
    directory = slash == std::string::npos ? "." : path.substr(0, slash);
    processNode(scene->mRootNode, scene);

    bool first = true;
    for (const Mesh& mesh : meshes) {
        for (const Vertex& vertex : mesh.vertices) {
            low = first ? vertex.position : glm::min(low, vertex.position);
            high = first ? vertex.position : glm::max(high, vertex.position);
            first = false;
        }
    }
}

void Model::processNode(const aiNode* node, const aiScene* scene) {
    for (unsigned int i = 0; i < node->mNumMeshes; ++i) {
        meshes.push_back(processMesh(scene->mMeshes[node->mMeshes[i]], scene));
    }
    for (unsigned int i = 0; i < node->mNumChildren; ++i) {
        processNode(node->mChildren[i], scene);
    }
}

Mesh Model::processMesh(const aiMesh* mesh, const aiScene* scene) const {
    answerWindowDuringStartup();
    std::vector<glm::vec3> derivedNormals;
    if (!upNormals && !mesh->HasNormals()) {
        derivedNormals = averagedFaceNormals(mesh);
    }

    std::vector<Vertex> vertices;
    vertices.reserve(mesh->mNumVertices);
    for (unsigned int i = 0; i < mesh->mNumVertices; ++i) {
        Vertex vertex;
        vertex.position = toVec3(mesh->mVertices[i]);
        if (upNormals) {
            vertex.normal = glm::vec3(0.0f, 1.0f, 0.0f);
        } else if (mesh->HasNormals()) {
            vertex.normal = toVec3(mesh->mNormals[i]);
        } else {
            vertex.normal = derivedNormals[i];
        }
        vertex.texCoords = mesh->mTextureCoords[0]
                               ? glm::vec2(mesh->mTextureCoords[0][i].x, mesh->mTextureCoords[0][i].y)
                               : glm::vec2(0.0f);
        vertices.push_back(vertex);
    }

    // Triangulation leaves lines and points as they are; joined into the triangle list they
    // would scramble every triangle after them.
    std::vector<unsigned int> indices;
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f) {
        if (f % kFacesBetweenAnswers == 0) {
            answerWindowDuringStartup();
        }
        const aiFace& face = mesh->mFaces[f];
        if (face.mNumIndices == 3) {
            indices.insert(indices.end(), face.mIndices, face.mIndices + 3);
        }
    }
    // The importer gives every face corner a vertex of its own; joined, the renderer can shade
    // a vertex once for all the triangles that share it.
    if (game.savings.joinedVertices) {
        joinIdenticalVertices(vertices, indices);
        answerWindowDuringStartup();
    }

    std::vector<MeshTexture> textures;
    if (mesh->mMaterialIndex < scene->mNumMaterials) {
        const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
        textures = loadMaterialTextures(material, aiTextureType_DIFFUSE, "texture_diffuse", directory);
        std::vector<MeshTexture> specular =
            loadMaterialTextures(material, aiTextureType_SPECULAR, "texture_specular", directory);
        textures.insert(textures.end(), specular.begin(), specular.end());
    }
    return Mesh(std::move(vertices), std::move(indices), std::move(textures));
}

unsigned int Model::draw(const Shader& shader) {
    return drawMeshes(shader, false);
}

unsigned int Model::drawLines(const Shader& shader) {
    return drawMeshes(shader, true);
}

unsigned int Model::drawMeshes(const Shader& shader, bool lines) {
    std::optional<CullingSuspended> twoSided;
    if (!cullFaces) {
        twoSided.emplace();
    }
    for (const Mesh& mesh : meshes) {
        if (lines) {
            mesh.drawLines(shader);
        } else {
            mesh.draw(shader);
        }
    }
    return triangleCount();
}

unsigned int Model::triangleCount() const {
    unsigned int count = 0;
    for (const Mesh& mesh : meshes) {
        count += static_cast<unsigned int>(mesh.indices.size() / 3);
    }
    return count;
}

void Model::applyTextureFilter() {
    for (const Mesh& mesh : meshes) {
        mesh.applyTextureFilter(game.switches.textureLinear);
    }
}

void Model::applyMipmapFilter() {
    for (const Mesh& mesh : meshes) {
        mesh.applyMipmapFilter(game.switches.mipmapMode);
    }
}
