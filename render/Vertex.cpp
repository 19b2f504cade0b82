/*
 * Merges bit-identical vertices and uploads vertex and index lists into vertex arrays in the
 * layout of Vertex. joinIdenticalVertices rewrites both lists in place before any upload.
 * uploadIndexedVertices fills a vertex buffer and then hands it to uploadIndexList, which records
 * the element buffer and attribute layout in a new vertex array. The order of binds there matters,
 * because a vertex array captures whatever element buffer and array buffer are bound while it is
 * bound.
 */
#include "render/Vertex.hpp"

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// Records the layout into the currently bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER at each glVertexAttribPointer call. With the 32-byte stride, position starts at
// byte 0, normal at 12 and texCoords at 24.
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

// The vertex's 32 bytes: two vertices are joined only when they are the same bit for bit.
std::string_view bytesOf(const Vertex& vertex) {
    return {reinterpret_cast<const char*>(&vertex), sizeof vertex};
}

} // namespace

void joinIdenticalVertices(std::vector<Vertex>& vertices, std::vector<unsigned int>& indices) {
    std::vector<Vertex> joined;
    joined.reserve(vertices.size());
    std::vector<unsigned int> newIndex(vertices.size());
    // Keys are views into the bytes of the caller's vertices; they stay valid through the loop
    // because only joined grows. Comparing bytes means 0.0 and -0.0 count as different vertices.
    std::unordered_map<std::string_view, unsigned int> firstOf;
    firstOf.reserve(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        // Example: vertices A, B, A give newIndex {0, 1, 0} and joined {A, B}.
        const auto found = firstOf.find(bytesOf(vertices[i]));
        if (found != firstOf.end()) {
            newIndex[i] = found->second;
            continue;
        }
        newIndex[i] = static_cast<unsigned int>(joined.size());
        firstOf.emplace(bytesOf(vertices[i]), newIndex[i]);
        joined.push_back(vertices[i]);
    }
    for (unsigned int& index : indices) {
        // An index past the old vertex count is left unchanged.
        if (index < newIndex.size()) {
            index = newIndex[index];
        }
    }
    vertices = std::move(joined);
}

void uploadIndexedVertices(const std::vector<Vertex>& vertices, const std::vector<unsigned int>& indices,
                           GLuint& vertexArray, GLuint& vertexBuffer, GLuint& elementBuffer) {
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex buffer is still bound here; uploadIndexList binds it again after its vertex
    // array, so the attribute pointers capture it.
    uploadIndexList(vertexBuffer, indices, vertexArray, elementBuffer);
}

void uploadIndexList(GLuint vertexBuffer, const std::vector<unsigned int>& indices, GLuint& vertexArray,
                     GLuint& elementBuffer) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &elementBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Must follow glBindVertexArray: the element binding is stored in the vertex array, not as
    // global state.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned int)),
                 indices.data(), GL_STATIC_DRAW);
    describeVertexAttributes();
    // The vertex array is unbound before the array buffer. The element buffer stays recorded in
    // the array, and the attribute pointers already hold the vertex buffer.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
