#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Material {
    std::string name;
    std::string diffuseMap;  // file name in the model's folder
    std::string specularMap; // empty: no specular map
    glm::vec3 specular = glm::vec3(0.2f);
    float shininess = 16.0f;
};

// Builds a triangle mesh in material groups and writes it as OBJ with its MTL. Texture
// coordinates are given in image space ((0, 0) is the top-left pixel of the texture); the
// writer stores them the OBJ way up, so that an importer that flips V lands on the same
// pixel.
class MeshBuilder {
public:
    void addMaterial(const Material& material);
    void useMaterial(const std::string& name);

    std::uint32_t addVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv);
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Corners counter-clockwise as seen from the front.
    void addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    // A parametric surface over u, v in [0, 1], segU x segV quads. Normals are
    // cross(dP/du, dP/dv) (or its opposite with flip), which is also the front side.
    void addSurface(int segU, int segV, const std::function<glm::vec3(float, float)>& position,
                    const std::function<glm::vec2(float, float)>& uv, bool flip = false);
    // A flat quad with its own normal; corners counter-clockwise seen from the front.
    void addFlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uvA, glm::vec2 uvB,
                     glm::vec2 uvC, glm::vec2 uvD);

    // Applies a transform to the vertices added since the given vertex count.
    void transformFrom(std::uint32_t firstVertex, const glm::mat4& transform);
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(vertices.size()); }

    // Writes folder/name.obj and folder/name.mtl.
    void write(const std::string& folder, const std::string& name) const;

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec2 uv;
    };
    struct Group {
        std::string material;
        std::vector<std::uint32_t> indices;
    };
    std::vector<Material> materials;
    std::vector<Vertex> vertices;
    std::vector<Group> groups;
    size_t current = 0;
};
