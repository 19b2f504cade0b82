#include "render/Terrain.hpp"

#include "app/GameState.hpp"
#include "render/GlState.hpp"
#include "render/ImageFile.hpp"
#include "render/Shader.hpp"
#include "render/TextureLoading.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

constexpr float kSize = 600.0f;
constexpr float kHeightRange = 10.0f;
// The grid has a vertex per pixel of the map: 1024 x 1024 already makes a million vertices,
// about 60 MB in memory and as much again on the graphics card.
constexpr int kLargestHeightMap = 1024;

const char* const kSamplers[5] = {"backgroundTexture", "rTexture", "gTexture", "bTexture", "blendmap"};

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

    uploadIndexedVertices(vertices, indices, vertexArray, vertexBuffer, elementBuffer);
}

Terrain::~Terrain() {
    if (instance == this) {
        instance = nullptr;
    }
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &elementBuffer);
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
    return drawWith(shader, GL_TRIANGLES);
}

unsigned int Terrain::drawLines() {
    return drawWith(*game.shaderTerrain, GL_LINES);
}

unsigned int Terrain::drawWith(const Shader& shader, GLenum primitive) {
    shader.use();
    modelMatrix = glm::translate(glm::mat4(1.0f), position);
    glUniformMatrix4fv(glGetUniformLocation(shader.program, "model"), 1, GL_FALSE, &modelMatrix[0][0]);
    for (size_t unit = 0; unit < textures.size(); ++unit) {
        bindTextureUnit(unit, textures[unit]);
        glUniform1i(glGetUniformLocation(shader.program, kSamplers[unit]), static_cast<GLint>(unit));
    }

    glBindVertexArray(vertexArray);
    glDrawElements(primitive, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);

    emptyTextureUnits(textures.size());
    glUseProgram(0);
    return static_cast<unsigned int>(indices.size() / 3);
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
