#pragma once

#include "render/Vertex.hpp"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

class Shader;

// The images the ground is made from; the defaults are the game's own files.
struct TerrainFiles {
    std::string heightMap = "../textures/terrain/heightmapNew.png";
    std::string background = "../textures/terrain/sand.jpg";
    std::string r = "../textures/terrain/path.jpg";
    std::string g = "../textures/terrain/dirt.jpg";
    std::string b = "../textures/terrain/grass.jpg";
    std::string blendMap = "../textures/terrain/blendmapNew.png";
};

// The island's ground: a grid with one vertex per pixel of the height map, spanning world x
// and z from -300 to 300 with heights from -5 to 5, textured by four ground textures mixed
// through a blend map. A height map that cannot be read, or is less than 2 x 2 pixels, ends
// the program.
class Terrain {
public:
    // The one terrain of the game, built from the game's files on the first call.
    static Terrain* getInstance();

    explicit Terrain(const TerrainFiles& files);
    ~Terrain();
    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;

    // Ground height under a world position, interpolated over the mesh triangle that
    // contains it; 0 outside the grid.
    float heightAt(float worldX, float worldZ) const;

    // Both return the triangle count. drawLines always uses the game's terrain program.
    unsigned int draw(const Shader& shader);
    unsigned int drawLines();

    // Re-apply the texture-sampling switches of the game state to the four ground
    // textures (the blend map keeps its filters).
    void applyTextureFilter();
    void applyMipmapFilter();

    // Vertices along x and along z.
    int getGridSize() const { return gridSize; }
    int getGridRows() const { return gridRows; }
    const std::vector<Vertex>& getVertices() const { return vertices; }
    const std::vector<unsigned int>& getIndices() const { return indices; }
    // Background, r, g, b and blend map, in texture-unit order.
    const std::array<GLuint, 5>& getTextures() const { return textures; }
    glm::vec3 getPosition() const { return position; }

private:
    unsigned int drawWith(const Shader& shader, GLenum primitive);
    float gridHeight(int xIndex, int zIndex) const {
        return heights[static_cast<size_t>(xIndex) * gridRows + zIndex];
    }

    int gridSize = 0;
    int gridRows = 0;
    std::vector<Vertex> vertices;
    std::vector<unsigned int> indices;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint elementBuffer = 0;
    glm::mat4 modelMatrix{1.0f};
    glm::vec3 position{-300.0f, 0.0f, -300.0f};
    std::array<GLuint, 5> textures{};
    std::array<std::string, 5> texturePaths;
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<float> heights; // heights[xIndex][zIndex], row by row in x
};
