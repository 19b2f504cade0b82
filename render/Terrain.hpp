#pragma once

#include "render/Vertex.hpp"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

class LightReach;
class Shader;
class ViewVolume;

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
    // The same over the coarse ground that the lower quality levels draw (the whole grid until
    // it is prepared).
    float coarseHeightAt(float worldX, float worldZ) const;

    // Draw the whole ground and return its triangle count. drawLines always uses the game's
    // terrain program.
    unsigned int draw(const Shader& shader);
    unsigned int drawLines();
    // Draws only the chunks the pass can see (all of them while the game's terrain-chunk saving
    // is off) and returns the number of triangles submitted. The picture is the same as that
    // of the whole ground.
    unsigned int draw(const Shader& shader, const ViewVolume& volume);
    // The same with the terrain program, telling it for each chunk which lights cannot reach
    // it (LightReach); drawLines is its wire-frame twin.
    unsigned int draw(const ViewVolume& volume, const LightReach& reach);
    unsigned int drawLines(const ViewVolume& volume, const LightReach& reach);

    // Re-apply the texture-sampling switches of the game state to the four ground
    // textures (the blend map keeps its filters).
    void applyTextureFilter();
    void applyMipmapFilter();

    // Vertices along x and along z.
    int getGridSize() const { return gridSize; }
    int getGridRows() const { return gridRows; }
    const std::vector<Vertex>& getVertices() const { return vertices; }
    // Cell by cell in rows of increasing z, each cell as (a, b, a + 1), (a + 1, b, b + 1).
    const std::vector<unsigned int>& getIndices() const { return indices; }
    unsigned int triangleCount() const { return static_cast<unsigned int>(indices.size() / 3); }

    // A square of cells and its place in the drawn index list: the same cells' six indices
    // each, ordered so that the renderer shades each vertex as few times as it can.
    struct Chunk {
        size_t firstIndex;
        size_t indexCount;
        glm::vec3 low; // world box
        glm::vec3 high;
        // The y of the steepest of its triangles' unit normals: a light from above that is more
        // steeply inclined than that finds none of its triangles facing away from it.
        float steepestNormalY;
        // The same square as the coarse ground draws it, once prepared: from every other vertex
        // of the grid (a quarter of the triangles), or the whole grid along the shore.
        size_t coarseFirstIndex = 0;
        size_t coarseIndexCount = 0;
        bool coarse = false;
    };
    const std::vector<Chunk>& getChunks() const { return chunks; }
    const std::vector<unsigned int>& getChunkIndices() const { return chunkIndices; }
    // Cells per side of a chunk (the last chunk of a row or column may be narrower).
    static constexpr int chunkCells = 8;
    // The coarse ground of the lower quality levels: the chunks from every other vertex of the
    // grid, but those that reach within kShoreBand of the sea's height, which keep every
    // vertex so that the sea line stays where it is; a coarse chunk's edge along such a chunk
    // takes in that edge's vertices, so the ground has no cracks. Made once for a sea height.
    void prepareCoarseGround(float seaHeight);
    static constexpr float kShoreBand = 1.0f;
    // Whether the chunked draws take the coarse ground, once prepared (the whole-grid draws
    // and heightAt always keep every vertex).
    void setCoarse(bool on) { coarse = on && coarsePrepared; }
    bool isCoarse() const { return coarse; }
    // Background, r, g, b and blend map, in texture-unit order.
    const std::array<GLuint, 5>& getTextures() const { return textures; }
    // The mean colour of the background, r, g and b textures (their smallest mip level).
    const std::array<glm::vec3, 4>& getMeanColours() const { return meanColours; }
    glm::vec3 getPosition() const { return position; }

private:
    static constexpr int kLightBuilds = 4;
    unsigned int drawWith(const Shader& shader, GLenum primitive, const ViewVolume* volume,
                          const LightReach* reach);
    void useProgram(const Shader& program);
    const Shader& lightBuild(const Shader& terrainProgram, int kind, std::array<bool, kLightBuilds>& ready);
    void buildChunks();
    float surfaceHeight(float worldX, float worldZ, int step) const;
    // Left, top (lower rows), right and bottom: whether the neighbouring chunk stays fine.
    void appendCoarseChunk(int firstRow, int lastRow, int firstColumn, int lastColumn,
                           const std::array<bool, 4>& fineNeighbours);
    GLuint wholeGridArray();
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
    // The grid in its given order, for drawing without chunks; made when first needed.
    GLuint rowOrderArray = 0;
    GLuint rowOrderBuffer = 0;
    std::vector<Chunk> chunks;
    std::vector<unsigned int> chunkIndices;
    bool coarse = false;
    bool coarsePrepared = false;
    float coarseSeaHeight = 0.0f;
    size_t fineIndexCount = 0; // the fine squares, ahead of the coarse ones
    long chunksAcross = 0;
    std::array<std::unique_ptr<Shader>, kLightBuilds> lightBuilds;
    glm::mat4 modelMatrix{1.0f};
    glm::vec3 position{-300.0f, 0.0f, -300.0f};
    std::array<GLuint, 5> textures{};
    std::array<glm::vec3, 4> meanColours{};
    std::array<std::string, 5> texturePaths;
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<float> heights; // heights[xIndex][zIndex], row by row in x
};
