#include "render/Mesh.hpp"

#include "render/Shader.hpp"

#include <cstddef>
#include <cstdio>
#include <utility>

namespace {

void describeVertexAttributes() {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, texCoords)));
}

} // namespace

void uploadIndexedVertices(const std::vector<Vertex>& vertices, const std::vector<unsigned int>& indices,
                           GLuint& vertexArray, GLuint& vertexBuffer, GLuint& elementBuffer) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &elementBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned int)),
                 indices.data(), GL_STATIC_DRAW);
    describeVertexAttributes();
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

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
    other.textures.clear();
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this != &other) {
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
    for (const MeshTexture& texture : textures) {
        glDeleteTextures(1, &texture.id);
    }
    textures.clear();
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
    unsigned int diffuseNumber = 1;
    unsigned int specularNumber = 1;
    for (size_t unit = 0; unit < textures.size(); ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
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
        glUniform1i(glGetUniformLocation(shader.program, sampler), static_cast<GLint>(unit));
        glBindTexture(GL_TEXTURE_2D, textures[unit].id);
    }
    glUniform1f(glGetUniformLocation(shader.program, "hasSpecularTexture"), specularNumber > 1 ? 1.0f : 0.0f);
    glUniform1f(glGetUniformLocation(shader.program, "shininess"), 16.0f);

    glBindVertexArray(vertexArray);
    glDrawElements(primitive, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);

    for (size_t unit = 0; unit < textures.size(); ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

void Mesh::applyTextureFilter(bool linear) const {
    for (const MeshTexture& texture : textures) {
        glBindTexture(GL_TEXTURE_2D, texture.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Mesh::applyMipmapFilter(int mode) const {
    const GLint filter = mode == 0   ? GL_LINEAR_MIPMAP_LINEAR
                         : mode == 1 ? GL_NEAREST_MIPMAP_NEAREST
                                     : GL_LINEAR;
    for (const MeshTexture& texture : textures) {
        glBindTexture(GL_TEXTURE_2D, texture.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}
