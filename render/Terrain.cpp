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
#include <array>
#include <cmath>

namespace {

// The colour of a mip-mapped texture's smallest level, one texel that averages the whole image.
glm::vec3 meanColourOf(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    int smallest = 0;
    while ((width >> smallest) > 1 || (height >> smallest) > 1) {
        ++smallest;
    }
    GLfloat texel[4] = {};
    glGetTexImage(GL_TEXTURE_2D, smallest, GL_RGBA, GL_FLOAT, texel);
    glBindTexture(GL_TEXTURE_2D, 0);
    return {texel[0], texel[1], texel[2]};
}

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
    for (size_t i = 0; i < meanColours.size(); ++i) {
        meanColours[i] = meanColourOf(textures[i]);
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
    fineIndexCount = chunkIndices.size();
    chunksAcross = (columnCells + chunkCells - 1) / chunkCells;
}

namespace {

// Every other grid line from first to last, and last itself: chunks that meet share their
// edge's lines.
std::vector<int> everyOtherLine(int first, int last) {
    std::vector<int> lines;
    for (int line = first; line < last; line += 2) {
        lines.push_back(line);
    }
    lines.push_back(last);
    return lines;
}

// A triangle of a coarse cell, its corners in drawing order, with a grid vertex in the middle of
// a side where the side runs along a fine chunk (-1 where not): split there into a fan from the
// first such middle, turned as the triangle is, so the ground meets the fine chunk's vertices.
void appendSplitTriangle(std::vector<unsigned int>& out, const std::array<unsigned int, 3>& corners,
                         const std::array<long, 3>& middles) {
    std::vector<unsigned int> outline;
    long firstMiddle = -1;
    for (size_t side = 0; side < 3; ++side) {
        outline.push_back(corners[side]);
        if (middles[side] >= 0) {
            if (firstMiddle < 0) {
                firstMiddle = static_cast<long>(outline.size());
            }
            outline.push_back(static_cast<unsigned int>(middles[side]));
        }
    }
    if (firstMiddle < 0) {
        out.insert(out.end(), corners.begin(), corners.end());
        return;
    }
    std::rotate(outline.begin(), outline.begin() + firstMiddle, outline.end());
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        out.insert(out.end(), {outline[0], outline[i], outline[i + 1]});
    }
}

} // namespace

void Terrain::prepareCoarseGround(float seaHeight) {
    if (coarsePrepared && seaHeight == coarseSeaHeight) {
        return;
    }
    // The shore keeps every vertex: coarse ground there would move the sea line, and dip below
    // the sea where the fine ground stands above it.
    std::vector<bool> fine(chunks.size());
    for (size_t k = 0; k < chunks.size(); ++k) {
        fine[k] = chunks[k].low.y < seaHeight + kShoreBand && chunks[k].high.y > seaHeight - kShoreBand;
    }
    chunkIndices.resize(fineIndexCount);
    // At most the fine squares again, and a fifth more for the split edges: copying a fine
    // square below never moves the list.
    chunkIndices.reserve(fineIndexCount * 3);
    const int columnCells = gridSize - 1;
    const int rowCells = gridRows - 1;
    const auto fineAt = [&](long row, long column) {
        return row >= 0 && column >= 0 && column < chunksAcross &&
               static_cast<size_t>(row * chunksAcross + column) < chunks.size() &&
               fine[static_cast<size_t>(row * chunksAcross + column)];
    };
    for (size_t k = 0; k < chunks.size(); ++k) {
        Chunk& chunk = chunks[k];
        // Every chunk has a coarse range of its own, in chunk order, so that neighbouring chunks
        // still make one range of indices; a fine chunk's is a copy of its fine one.
        const size_t first = chunkIndices.size();
        if (fine[k]) {
            for (size_t i = chunk.firstIndex; i < chunk.firstIndex + chunk.indexCount; ++i) {
                chunkIndices.push_back(chunkIndices[i]);
            }
        } else {
            const long row = static_cast<long>(k) / chunksAcross;
            const long column = static_cast<long>(k) % chunksAcross;
            const int firstRow = static_cast<int>(row) * chunkCells;
            const int firstColumn = static_cast<int>(column) * chunkCells;
            appendCoarseChunk(firstRow, std::min(firstRow + chunkCells, rowCells), firstColumn,
                              std::min(firstColumn + chunkCells, columnCells),
                              {fineAt(row, column - 1), fineAt(row - 1, column), fineAt(row, column + 1),
                               fineAt(row + 1, column)});
        }
        chunk.coarseFirstIndex = first;
        chunk.coarseIndexCount = chunkIndices.size() - first;
        chunk.coarse = !fine[k];
    }
    glBindVertexArray(vertexArray);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(chunkIndices.size() * sizeof(unsigned int)),
                 chunkIndices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    coarsePrepared = true;
    coarseSeaHeight = seaHeight;
}

void Terrain::appendCoarseChunk(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                const std::array<bool, 4>& fineNeighbours) {
    const std::vector<int> rows = everyOtherLine(firstRow, lastRow);
    const std::vector<int> columns = everyOtherLine(firstColumn, lastColumn);
    const auto vertex = [this](int row, int column) {
        return static_cast<unsigned int>(row) * static_cast<unsigned int>(gridSize) +
               static_cast<unsigned int>(column);
    };
    const auto [leftFine, topFine, rightFine, bottomFine] = fineNeighbours;
    for (size_t c = 0; c + 1 < columns.size(); ++c) {
        for (size_t r = 0; r + 1 < rows.size(); ++r) {
            const int r0 = rows[r];
            const int r1 = rows[r + 1];
            const int c0 = columns[c];
            const int c1 = columns[c + 1];
            const unsigned int a = vertex(r0, c0);
            const unsigned int b = vertex(r1, c0);
            const unsigned int aRight = vertex(r0, c1);
            const unsigned int bRight = vertex(r1, c1);
            // The middle vertex of a side along a fine neighbour, where the side skips one.
            const bool tall = r1 - r0 == 2;
            const bool wide = c1 - c0 == 2;
            const long left =
                (leftFine && c0 == firstColumn && tall) ? static_cast<long>(vertex(r0 + 1, c0)) : -1L;
            const long top =
                (topFine && r0 == firstRow && wide) ? static_cast<long>(vertex(r0, c0 + 1)) : -1L;
            const long right =
                (rightFine && c1 == lastColumn && tall) ? static_cast<long>(vertex(r0 + 1, c1)) : -1L;
            const long bottom =
                (bottomFine && r1 == lastRow && wide) ? static_cast<long>(vertex(r1, c0 + 1)) : -1L;
            // (a, b, aRight) runs down the left side, along the diagonal and back along the top;
            // (aRight, b, bRight) along the diagonal, the bottom and up the right side.
            appendSplitTriangle(chunkIndices, {a, b, aRight}, {left, -1, top});
            appendSplitTriangle(chunkIndices, {aRight, b, bRight}, {-1, bottom, right});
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
    return surfaceHeight(worldX, worldZ, 1);
}

float Terrain::coarseHeightAt(float worldX, float worldZ) const {
    if (!coarsePrepared) {
        return heightAt(worldX, worldZ);
    }
    // The chunk under the point: only a coarse one takes every other vertex.
    const glm::vec2 cell = (glm::vec2(worldX, worldZ) - glm::vec2(position.x, position.z)) *
                           glm::vec2(gridSize - 1, gridRows - 1) / kSize;
    const long column = static_cast<long>(std::floor(cell.x)) / chunkCells;
    const long row = static_cast<long>(std::floor(cell.y)) / chunkCells;
    const size_t k = static_cast<size_t>(row * chunksAcross + column);
    const bool inside = cell.x >= 0.0f && cell.y >= 0.0f && column < chunksAcross && k < chunks.size();
    return surfaceHeight(worldX, worldZ, inside && chunks[k].coarse ? 2 : 1);
}

// The surface of the grid drawn from every step-th grid line and the last one (the chunks'
// edges lie on even lines), split along each cell's diagonal as the mesh is.
float Terrain::surfaceHeight(float worldX, float worldZ, int step) const {
    // Cell coordinates: whole cells in the integer part, the place inside the cell in the
    // fraction. Scaling before dividing keeps the far edges at exactly N - 1.
    const double cellsX = gridSize - 1;
    const double cellsZ = gridRows - 1;
    const double u = (static_cast<double>(worldX) - position.x) * cellsX / kSize;
    const double v = (static_cast<double>(worldZ) - position.z) * cellsZ / kSize;
    if (!(u >= 0.0 && v >= 0.0 && u < cellsX && v < cellsZ)) {
        return 0.0f;
    }
    const int x0 = static_cast<int>(std::floor(u / step)) * step;
    const int z0 = static_cast<int>(std::floor(v / step)) * step;
    const int x1 = std::min(x0 + step, gridSize - 1);
    const int z1 = std::min(z0 + step, gridRows - 1);
    const double fx = (u - x0) / (x1 - x0);
    const double fz = (v - z0) / (z1 - z0);

    const double h00 = gridHeight(x0, z0);
    const double h10 = gridHeight(x1, z0);
    const double h01 = gridHeight(x0, z1);
    const double h11 = gridHeight(x1, z1);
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
                first = coarse ? chunk.coarseFirstIndex : chunk.firstIndex;
            }
            count += coarse ? chunk.coarseIndexCount : chunk.indexCount;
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
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        magnificationFilter(game.switches.textureLinear));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Terrain::applyMipmapFilter() {
    for (size_t i = 0; i < 4; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minificationFilter(game.switches.mipmapMode));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}
