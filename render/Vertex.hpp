#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <vector>

// The vertex layout shared by models, the terrain and the platforms: attribute locations
// 0 (position), 1 (normal) and 2 (texture coordinate), 32 bytes per vertex.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 texCoords;
};
static_assert(sizeof(Vertex) == 32, "vertices are uploaded as tightly packed floats");

// Keeps one copy of every vertex that occurs more than once, bit for bit the same, and points
// the indices at it; the vertices keep the order in which they first occur, the indices their
// order. What is drawn stays exactly the same.
void joinIdenticalVertices(std::vector<Vertex>& vertices, std::vector<unsigned int>& indices);

// Uploads an indexed vertex list into a new vertex array with its vertex and element buffers,
// in the layout of Vertex; leaves no vertex array or array buffer bound.
void uploadIndexedVertices(const std::vector<Vertex>& vertices, const std::vector<unsigned int>& indices,
                           GLuint& vertexArray, GLuint& vertexBuffer, GLuint& elementBuffer);
// A new vertex array that reads a vertex buffer already filled in the layout of Vertex, with
// an element buffer of its own; leaves no vertex array or array buffer bound.
void uploadIndexList(GLuint vertexBuffer, const std::vector<unsigned int>& indices, GLuint& vertexArray,
                     GLuint& elementBuffer);
