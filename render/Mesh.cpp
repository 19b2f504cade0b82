/*
 * Uploads the vertex and index lists to GL buffers when a mesh is built, and deletes them when it
 * is destroyed or moved over. A move hands the GL names across and zeroes them in the source, so
 * only one mesh ever deletes them. A draw binds each texture to the unit of its place in the list,
 * names its sampler, sets the per-mesh uniforms, draws the index list and then empties the units
 * again.
 */
#include "render/Mesh.hpp"

#include "render/GlState.hpp"
#include "render/Shader.hpp"
#include "render/TextureCache.hpp"

#include <cstdio>
#include <utility>

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<unsigned int> indices, std::vector<MeshTexture> textures)
    : vertices(std::move(vertices)), indices(std::move(indices)), textures(std::move(textures)) {
    upload();
}

Mesh::~Mesh() {
    release();
}

Mesh::Mesh(Mesh&& other) noexcept
    : vertices(std::move(other.vertices)), indices(std::move(other.indices)),
      textures(std::move(other.textures)), vertexArray(std::exchange(other.vertexArray, 0)),
      vertexBuffer(std::exchange(other.vertexBuffer, 0)),
      elementBuffer(std::exchange(other.elementBuffer, 0)) {
    // Clearing the moved-from list makes sure the source holds no shared texture references,
    // whatever state the move left it in.
    other.textures.clear();
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this != &other) {
        // This mesh lets go of its own buffers and textures first; overwriting the names without
        // this would leak them.
        release();
        vertices = std::move(other.vertices);
        indices = std::move(other.indices);
        textures = std::move(other.textures);
        other.textures.clear();
        vertexArray = std::exchange(other.vertexArray, 0);
        vertexBuffer = std::exchange(other.vertexBuffer, 0);
        elementBuffer = std::exchange(other.elementBuffer, 0);
    }
    return *this;
}

void Mesh::release() {
    textures.clear(); // the last mesh to let go of a shared texture deletes it
    // A zero vertex array marks a mesh with no GL objects, such as a moved-from one. The names are
    // zeroed afterwards, so a second release deletes nothing twice.
    if (vertexArray != 0) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &elementBuffer);
        vertexArray = vertexBuffer = elementBuffer = 0;
    }
}

void Mesh::upload() {
    uploadIndexedVertices(vertices, indices, vertexArray, vertexBuffer, elementBuffer);
}

void Mesh::draw(const Shader& shader) const {
    drawWith(shader, GL_TRIANGLES);
}

void Mesh::drawLines(const Shader& shader) const {
    drawWith(shader, GL_LINES);
}

void Mesh::drawWith(const Shader& shader, GLenum primitive) const {
    // Each kind is numbered from 1 in list order. For example, diffuse, diffuse, specular on units
    // 0, 1 and 2 set texture_diffuse1, texture_diffuse2 and texture_specular1.
    unsigned int diffuseNumber = 1;
    unsigned int specularNumber = 1;
    for (size_t unit = 0; unit < textures.size(); ++unit) {
        const std::string& kind = textures[unit].kind;
        // The sampler's name is written into a buffer on the stack: meshes draw every frame, and
        // a frame must not allocate.
        char sampler[64];
        if (kind == "texture_diffuse") {
            std::snprintf(sampler, sizeof sampler, "%s%u", kind.c_str(), diffuseNumber++);
        } else if (kind == "texture_specular") {
            std::snprintf(sampler, sizeof sampler, "%s%u", kind.c_str(), specularNumber++);
        } else {
            std::snprintf(sampler, sizeof sampler, "%s", kind.c_str());
        }
        bindTextureUnit(unit, textures[unit].id);
        glUniform1i(shader.location(sampler), static_cast<GLint>(unit));
    }
    // The counter is past 1 only if at least one specular texture was bound above.
    glUniform1f(shader.location("hasSpecularTexture"), specularNumber > 1 ? 1.0f : 0.0f);
    glUniform1f(shader.location("shininess"), 16.0f);

    glBindVertexArray(vertexArray);
    glDrawElements(primitive, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);

    // This empties as many units as this draw bound.
    emptyTextureUnits(textures.size());
}

void Mesh::applyTextureFilter(bool linear) const {
    for (const MeshTexture& texture : textures) {
        glBindTexture(GL_TEXTURE_2D, texture.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnificationFilter(linear));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Mesh::applyMipmapFilter(int mode) const {
    for (const MeshTexture& texture : textures) {
        glBindTexture(GL_TEXTURE_2D, texture.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minificationFilter(mode));
    }
}
