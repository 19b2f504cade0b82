/*
 * Builds a textured triangle mesh and writes it as a Wavefront OBJ with a matching MTL file.
 * Vertices go into one shared list, while triangles go into per-material index groups, into
 * whichever group was last picked by addMaterial or useMaterial; groups.at throws
 * std::out_of_range when that index has no group. addSurface and addFlatQuad produce vertices and
 * triangles together, and transformFrom moves everything added since a given vertex count, so a
 * part can be built in place and then placed.
 */
#include "assetgen/Mesh.hpp"

#include "assetgen/Image.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void MeshBuilder::addMaterial(const Material& material) {
    materials.push_back(material);
    groups.push_back({material.name, {}});
    // A newly added material becomes the current one.
    current = groups.size() - 1;
}

// A name with no match leaves the current group unchanged; with duplicate names the last match
// wins.
void MeshBuilder::useMaterial(const std::string& name) {
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].material == name)
            current = i;
}

std::uint32_t MeshBuilder::addVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    float length = glm::length(normal);
    // A zero-length normal is replaced by +Y rather than divided.
    vertices.push_back({position, length > 1e-12f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f), uv});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void MeshBuilder::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::vector<std::uint32_t>& indices = groups.at(current).indices;
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void MeshBuilder::addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

void MeshBuilder::addSurface(int segU, int segV, const std::function<glm::vec3(float, float)>& position,
                             const std::function<glm::vec2(float, float)>& uv, bool flip) {
    // Normals come from central differences of step e; the clamp keeps every sample inside [e, 1 -
    // e], so at u = 0 the derivative is taken around 0.002.
    const float e = 1e-3f;
    std::uint32_t first = vertexCount();
    for (int j = 0; j <= segV; ++j) {
        for (int i = 0; i <= segU; ++i) {
            float u = static_cast<float>(i) / segU, v = static_cast<float>(j) / segV;
            // Derivatives are taken slightly inside the patch so that poles still get a normal.
            float du = std::clamp(u, 2 * e, 1 - 2 * e), dv = std::clamp(v, 2 * e, 1 - 2 * e);
            glm::vec3 pu = position(du + e, dv) - position(du - e, dv);
            glm::vec3 pv = position(du, dv + e) - position(du, dv - e);
            glm::vec3 n = glm::cross(pu, pv);
            addVertex(position(u, v), flip ? -n : n, uv(u, v));
        }
    }
    for (int j = 0; j < segV; ++j) {
        for (int i = 0; i < segU; ++i) {
            // Vertex (i, j) sits at first + j * (segU + 1) + i; b is its neighbour along u, d the
            // one a row further along v, and c the diagonal. Flipping reverses both the winding
            // here and the normal above.
            std::uint32_t a = first + j * (segU + 1) + i, b = a + 1, d = a + segU + 1, c = d + 1;
            if (flip)
                addQuad(a, d, c, b);
            else
                addQuad(a, b, c, d);
        }
    }
}

void MeshBuilder::addFlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uvA,
                              glm::vec2 uvB, glm::vec2 uvC, glm::vec2 uvD) {
    // The normal comes from cross(b - a, d - a) and the four corners get their own vertices, so
    // the quad shades flat and shares no normals with its neighbours.
    glm::vec3 n = glm::cross(b - a, d - a);
    addQuad(addVertex(a, n, uvA), addVertex(b, n, uvB), addVertex(c, n, uvC), addVertex(d, n, uvD));
}

void MeshBuilder::transformFrom(std::uint32_t firstVertex, const glm::mat4& transform) {
    // The inverse transpose keeps normals perpendicular to surfaces under non-uniform scale; the
    // results are normalised again.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = firstVertex; i < vertices.size(); ++i) {
        vertices[i].position = glm::vec3(transform * glm::vec4(vertices[i].position, 1.0f));
        glm::vec3 n = normalMatrix * vertices[i].normal;
        float length = glm::length(n);
        vertices[i].normal = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

void MeshBuilder::write(const std::string& folder, const std::string& name) const {
    std::string objPath = folder + "/" + name + ".obj";
    std::string mtlPath = folder + "/" + name + ".mtl";
    makeParentDirectories(objPath);

    FILE* mtl = std::fopen(mtlPath.c_str(), "w");
    FILE* obj = std::fopen(objPath.c_str(), "w");
    if (!mtl || !obj) {
        std::fprintf(stderr, "cannot write %s\n", objPath.c_str());
        std::exit(1);
    }
    for (const Material& m : materials) {
        std::fprintf(mtl, "newmtl %s\n", m.name.c_str());
        // Ambient and diffuse are fixed at white, so the colour comes from the diffuse map.
        std::fprintf(mtl, "Ka 1.000 1.000 1.000\nKd 1.000 1.000 1.000\n");
        std::fprintf(mtl, "Ks %.3f %.3f %.3f\nNs %.1f\nd 1.0\nillum 2\n", m.specular.r, m.specular.g,
                     m.specular.b, m.shininess);
        std::fprintf(mtl, "map_Kd %s\n", m.diffuseMap.c_str());
        if (!m.specularMap.empty())
            std::fprintf(mtl, "map_Ks %s\n", m.specularMap.c_str());
        std::fprintf(mtl, "\n");
    }
    std::fclose(mtl);

    // mtllib names the MTL file by name only, so it is looked up beside the OBJ.
    std::fprintf(obj, "mtllib %s.mtl\no %s\n", name.c_str(), name.c_str());
    for (const Vertex& v : vertices)
        std::fprintf(obj, "v %.5f %.5f %.5f\n", v.position.x, v.position.y, v.position.z);
    for (const Vertex& v : vertices)
        std::fprintf(obj, "vt %.5f %.5f\n", v.uv.x, 1.0f - v.uv.y);
    for (const Vertex& v : vertices)
        std::fprintf(obj, "vn %.4f %.4f %.4f\n", v.normal.x, v.normal.y, v.normal.z);
    for (const Group& g : groups) {
        // Groups with no triangles are left out of the OBJ, though their materials are still
        // written to the MTL.
        if (g.indices.empty())
            continue;
        std::fprintf(obj, "g %s\nusemtl %s\n", g.material.c_str(), g.material.c_str());
        for (size_t i = 0; i < g.indices.size(); i += 3) {
            std::fprintf(obj, "f");
            for (int k = 0; k < 3; ++k) {
                // Positions, texture coordinates and normals are written in parallel, so one index
                // serves all three; the +1 is because OBJ indices start at 1.
                unsigned index = g.indices[i + k] + 1;
                std::fprintf(obj, " %u/%u/%u", index, index, index);
            }
            std::fprintf(obj, "\n");
        }
    }
    std::fclose(obj);
}
