#include "render/Terrain.hpp"

#include "app/GameState.hpp"
#include "render/GlState.hpp"
#include "render/ImageFile.hpp"
#include "render/LightReach.hpp"
#include "render/LightSlots.hpp"
#include "render/Shader.hpp"
#include "render/TextureLoading.hpp"
#include "render/ViewVolume.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSize = 600.0f;
constexpr float kHeightRange = 10.0f;
// The grid has a vertex per pixel of the map: 1024 x 1024 already makes a million vertices,
// about 60 MB in memory and as much again on the graphics card.
constexpr int kLargestHeightMap = 1024;

const char* const kSamplers[5] = {"backgroundTexture", "rTexture", "gTexture", "bTexture", "blendmap"};

constexpr int kUnshadowedBuild = 1;
constexpr int kOutOfSpotLightsBuild = 2;
constexpr int kEverySpotLight = (1 << spotLightSlots) - 1;

Terrain* instance = nullptr;

// The decoded height map, three bytes per pixel; only the red channel counts.
struct HeightMap {
    const unsigned char* pixels;
    int width;
    int height;

    // A pixel outside the image, as the missing neighbours of a border vertex, lies at
    // height 0.
    float heightAt(int column, int row) const {
        if (column < 0 || row < 0 || column >= width || row >= height) {
            return 0.0f;
        }
        const unsigned char red = pixels[(static_cast<size_t>(row) * width + column) * 3];
        return (red / 255.0f - 0.5f) * kHeightRange;
    }

    glm::vec3 normalAt(int column, int row) const {
        const float left = heightAt(column - 1, row);
        const float right = heightAt(column + 1, row);
        const float down = heightAt(column, row - 1);
        const float up = heightAt(column, row + 1);
        return glm::normalize(glm::vec3(left - right, 2.0f, down - up));
    }
};

} // namespace

Terrain* Terrain::getInstance() {
    if (!instance) {
        instance = new Terrain(TerrainFiles{});
    }
    return instance;
}

Terrain::Terrain(const TerrainFiles& files)
    : texturePaths{files.background, files.r, files.g, files.b, files.blendMap} {
    const ImageFile heightMap(files.heightMap, ImageFile::Channels::Rgb, kLargestHeightMap);
    if (!heightMap.loaded()) {
        failTextureLoad(heightMap.getProblem());
    }
    imageWidth = heightMap.width;
    imageHeight = heightMap.height;
    // A grid needs two vertices along each side to make a single cell.
    if (imageWidth < 2 || imageHeight < 2) {
        failTextureLoad(files.heightMap + " is " + std::to_string(imageWidth) + " x " +
                        std::to_string(imageHeight) + " pixels, less than the smallest height map, 2 x 2");
    }
    for (size_t i = 0; i < textures.size(); ++i) {
        textures[i] = loadTexture(texturePaths[i]);
    }

    // One vertex per pixel: the image covers the whole ground, whatever its shape.
    const HeightMap map{heightMap.pixels, imageWidth, imageHeight};
    const int n = imageWidth;
    const int rows = imageHeight;
    gridSize = n;
    gridRows = rows;
    const float lastColumn = static_cast<float>(n - 1);
    const float lastRow = static_cast<float>(rows - 1);
    heights.assign(static_cast<size_t>(n) * rows, 0.0f);
    vertices.reserve(static_cast<size_t>(n) * rows);
    for (int j = 0; j < rows; ++j) {
        for (int k = 0; k < n; ++k) {
            const float height = map.heightAt(k, j);
            heights[static_cast<size_t>(k) * rows + j] = height;
            Vertex vertex;
            vertex.position = glm::vec3(k / lastColumn * kSize, height, j / lastRow * kSize);
            vertex.normal = map.normalAt(k, j);
            vertex.texCoords = glm::vec2(k / lastColumn, j / lastRow);
            vertices.push_back(vertex);
        }
    }

    indices.reserve(static_cast<size_t>(6) * (n - 1) * (rows - 1));
    for (int row = 0; row + 1 < rows; ++row) {
        for (int column = 0; column + 1 < n; ++column) {
            const auto a = static_cast<unsigned int>(row * n + column);
            const auto b = static_cast<unsigned int>((row + 1) * n + column);
            indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }

    buildChunks();
    uploadIndexedVertices(vertices, chunkIndices, vertexArray, vertexBuffer, elementBuffer);
}

// The renderer keeps the vertices it has just shaded in a small table indexed by vertex number
// modulo 256, so on a grid 256 wide all vertices of one column share a slot. Walking a chunk
// column by column, down each column of cells, every cell finds two of its four corners still
// there: half the shading of walking the rows.
void Terrain::buildChunks() {
    const int columnCells = gridSize - 1;
    const int rowCells = gridRows - 1;
    if (columnCells < 1 || rowCells < 1) {
        return;
    }
    chunkIndices.reserve(indices.size());
    for (int chunkRow = 0; chunkRow < rowCells; chunkRow += chunkCells) {
        for (int chunkColumn = 0; chunkColumn < columnCells; chunkColumn += chunkCells) {
            const int lastRow = std::min(chunkRow + chunkCells, rowCells);
            const int lastColumn = std::min(chunkColumn + chunkCells, columnCells);
            Chunk chunk{chunkIndices.size(), 0, glm::vec3(0.0f), glm::vec3(0.0f), 1.0f};
            float lowest = vertices[static_cast<size_t>(chunkRow) * gridSize + chunkColumn].position.y;
            float highest = lowest;
            for (int column = chunkColumn; column < lastColumn; ++column) {
                for (int row = chunkRow; row < lastRow; ++row) {
                    const auto cell =
                        indices.begin() + (static_cast<ptrdiff_t>(row) * columnCells + column) * 6;
                    chunkIndices.insert(chunkIndices.end(), cell, cell + 6);
                    for (int corner = 0; corner < 6; corner += 3) {
                        const glm::vec3& a = vertices[cell[corner]].position;
                        const glm::vec3 normal =
                            glm::normalize(glm::cross(vertices[cell[corner + 1]].position - a,
                                                      vertices[cell[corner + 2]].position - a));
                        chunk.steepestNormalY = std::min(chunk.steepestNormalY, normal.y);
                    }
                }
            }
            for (int row = chunkRow; row <= lastRow; ++row) {
                for (int column = chunkColumn; column <= lastColumn; ++column) {
                    const float y = vertices[static_cast<size_t>(row) * gridSize + column].position.y;
                    lowest = std::min(lowest, y);
                    highest = std::max(highest, y);
                }
            }
            chunk.indexCount = chunkIndices.size() - chunk.firstIndex;
            const glm::vec3& corner =
                vertices[static_cast<size_t>(chunkRow) * gridSize + chunkColumn].position;
            const glm::vec3& farCorner =
                vertices[static_cast<size_t>(lastRow) * gridSize + lastColumn].position;
            chunk.low = position + glm::vec3(corner.x, lowest, corner.z);
            chunk.high = position + glm::vec3(farCorner.x, highest, farCorner.z);
            chunks.push_back(chunk);
        }
    }
}

Terrain::~Terrain() {
    if (instance == this) {
        instance = nullptr;
    }
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &elementBuffer);
    glDeleteVertexArrays(1, &rowOrderArray);
    glDeleteBuffers(1, &rowOrderBuffer);
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
}

float Terrain::heightAt(float worldX, float worldZ) const {
    // Cell coordinates: whole cells in the integer part, the place inside the cell in the
    // fraction. Scaling before dividing keeps the far edges at exactly N - 1.
    const double cellsX = gridSize - 1;
    const double cellsZ = gridRows - 1;
    const double u = (static_cast<double>(worldX) - position.x) * cellsX / kSize;
    const double v = (static_cast<double>(worldZ) - position.z) * cellsZ / kSize;
    const double cellX = std::floor(u);
    const double cellZ = std::floor(v);
    if (!(cellX >= 0.0 && cellZ >= 0.0 && cellX < cellsX && cellZ < cellsZ)) {
        return 0.0f;
    }
    const int gx = static_cast<int>(cellX);
    const int gz = static_cast<int>(cellZ);
    const double fx = u - cellX;
    const double fz = v - cellZ;

    const double h00 = gridHeight(gx, gz);
    const double h10 = gridHeight(gx + 1, gz);
    const double h01 = gridHeight(gx, gz + 1);
    const double h11 = gridHeight(gx + 1, gz + 1);
    // The cell's diagonal runs from (1, 0) to (0, 1), as in the mesh.
    if (fx <= 1.0 - fz) {
        return static_cast<float>(h00 * (1.0 - fx - fz) + h10 * fx + h01 * fz);
    }
    return static_cast<float>(h10 * (1.0 - fz) + h11 * (fx + fz - 1.0) + h01 * (1.0 - fx));
}

unsigned int Terrain::draw(const Shader& shader) {
    return drawWith(shader, GL_TRIANGLES, nullptr, nullptr);
}

unsigned int Terrain::drawLines() {
    return drawWith(*game.shaderTerrain, GL_LINES, nullptr, nullptr);
}

unsigned int Terrain::draw(const Shader& shader, const ViewVolume& volume) {
    return drawWith(shader, GL_TRIANGLES, &volume, nullptr);
}

unsigned int Terrain::draw(const ViewVolume& volume, const LightReach& reach) {
    return drawWith(*game.shaderTerrain, GL_TRIANGLES, &volume, &reach);
}

unsigned int Terrain::drawLines(const ViewVolume& volume, const LightReach& reach) {
    return drawWith(*game.shaderTerrain, GL_LINES, &volume, &reach);
}

GLuint Terrain::wholeGridArray() {
    if (rowOrderArray == 0) {
        uploadIndexList(vertexBuffer, indices, rowOrderArray, rowOrderBuffer);
    }
    return rowOrderArray;
}

void Terrain::useProgram(const Shader& program) {
    program.use();
    glUniformMatrix4fv(program.location("model"), 1, GL_FALSE, &modelMatrix[0][0]);
    for (size_t unit = 0; unit < textures.size(); ++unit) {
        glUniform1i(program.location(kSamplers[unit]), static_cast<GLint>(unit));
    }
}

// The terrain program built again without the moon's shadow (first bit) or without the eyes'
// cones (second bit): a pixel of a chunk that they cannot reach costs less without their code,
// which a software renderer runs even where it comes to nothing. Each build takes over the
// terrain program's values once per draw before it is used.
const Shader& Terrain::lightBuild(const Shader& terrainProgram, int kind,
                                  std::array<bool, kLightBuilds>& ready) {
    std::unique_ptr<Shader>& build = lightBuilds[static_cast<size_t>(kind)];
    if (!build) {
        std::vector<std::string> defines;
        if (kind & kUnshadowedBuild) {
            defines.emplace_back("UNSHADOWED");
        }
        if (kind & kOutOfSpotLightsBuild) {
            defines.emplace_back("OUT_OF_SPOT_LIGHTS");
        }
        build = terrainProgram.rebuiltWith(defines);
    }
    if (!ready[static_cast<size_t>(kind)]) {
        build->takeUniformsFrom(terrainProgram);
        ready[static_cast<size_t>(kind)] = true;
    }
    return *build;
}

unsigned int Terrain::drawWith(const Shader& shader, GLenum primitive, const ViewVolume* volume,
                               const LightReach* reach) {
    modelMatrix = glm::translate(glm::mat4(1.0f), position);
    for (size_t unit = 0; unit < textures.size(); ++unit) {
        bindTextureUnit(unit, textures[unit]);
    }
    useProgram(shader);
    const bool lightsKnown = reach && reach->isKnown();

    size_t drawn = 0;
    if (!game.savings.terrainChunks) {
        if (lightsKnown) {
            LightReach::upload(shader, LightReach::Reach{}); // every light reaches the island
        }
        glBindVertexArray(wholeGridArray());
        glDrawElements(primitive, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        drawn = indices.size();
    } else {
        glBindVertexArray(vertexArray);
        std::array<bool, kLightBuilds> ready{};
        ready[0] = true;
        // Between the scene walks the terrain program holds that every light may reach.
        std::array<LightReach::Reach, kLightBuilds> held{};
        const Shader* current = &shader;
        // Neighbouring chunks that are seen go in one draw while one build of the program
        // serves them; a light is left out of it only where it reaches none of them.
        size_t first = 0;
        size_t count = 0;
        int kind = 0;
        LightReach::Reach lights;
        const auto flush = [&] {
            if (count == 0) {
                return;
            }
            if (lightsKnown) {
                const auto k = static_cast<size_t>(kind);
                if (!ready[k]) {
                    held[k] = held[0]; // a build made ready holds what the terrain program holds
                }
                const Shader& program = kind == 0 ? shader : lightBuild(shader, kind, ready);
                if (&program != current) {
                    useProgram(program);
                    current = &program;
                }
                LightReach::upload(program, lights, held[k]);
            }
            glDrawElements(primitive, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * sizeof(unsigned int)));
            drawn += count;
            count = 0;
        };
        for (const Chunk& chunk : chunks) {
            if (volume && !volume->mayShow(chunk.low, chunk.high)) {
                flush();
                continue;
            }
            if (lightsKnown) {
                const LightReach::Reach chunkLights = reach->of(chunk.low, chunk.high);
                const int chunkKind =
                    (chunkLights.moonShadowOutOfReach ? kUnshadowedBuild : 0) |
                    (chunkLights.spotLightsOutOfReach == kEverySpotLight ? kOutOfSpotLightsBuild : 0);
                if (count > 0 && chunkKind != kind) {
                    flush();
                }
                if (count == 0) {
                    kind = chunkKind;
                    lights = chunkLights;
                } else {
                    lights.spotLightsOutOfReach &= chunkLights.spotLightsOutOfReach;
                }
            }
            if (count == 0) {
                first = chunk.firstIndex;
            }
            count += chunk.indexCount;
        }
        flush();
    }
    glBindVertexArray(0);

    emptyTextureUnits(textures.size());
    glUseProgram(0);
    return static_cast<unsigned int>(drawn / 3);
}

void Terrain::applyTextureFilter() {
    for (size_t i = 0; i < 4; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnificationFilter(game.textureLinear));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Terrain::applyMipmapFilter() {
    for (size_t i = 0; i < 4; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minificationFilter(game.mipmapMode));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}
