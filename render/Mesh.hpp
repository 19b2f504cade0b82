#pragma once

#include "render/Vertex.hpp"

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

class Shader;
class SharedTexture;

struct MeshTexture {
    GLuint id = 0;
    std::string kind; // "texture_diffuse" or "texture_specular"
    std::string path; // the file name as the material stores it
    // Keeps the texture for as long as the mesh has it; shared by every mesh that names the
    // same file. Null for a texture the mesh is lent.
    std::shared_ptr<const SharedTexture> shared = nullptr;
};

// One imported mesh in static GL buffers. It owns its vertex array and buffers, so it can be
// moved but not copied; its textures it shares with every mesh that names the same file.
class Mesh {
public:
    Mesh(std::vector<Vertex> vertices, std::vector<unsigned int> indices, std::vector<MeshTexture> textures);
    ~Mesh();
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Binds the textures to units 0, 1, ... and sets their samplers ("texture_diffuse1",
    // "texture_specular1", ...), "hasSpecularTexture" and "shininess" in the shader's
    // program, which the caller has made current; then draws and unbinds the textures.
    void draw(const Shader& shader) const;
    // The same index list drawn as GL_LINES.
    void drawLines(const Shader& shader) const;

    void applyTextureFilter(bool linear) const;
    // 0: linear mip-mapping, 1: nearest mip-mapping, anything else: no mip-mapping. The last
    // texture set stays bound.
    void applyMipmapFilter(int mode) const;

    std::vector<Vertex> vertices;
    std::vector<unsigned int> indices;
    std::vector<MeshTexture> textures; // diffuse first, then specular, in material order
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint elementBuffer = 0;

private:
    void upload();
    void drawWith(const Shader& shader, GLenum primitive) const;
    void release();
};
