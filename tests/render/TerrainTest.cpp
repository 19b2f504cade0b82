/*
 * Tests the height-map terrain built from six image files that writeTerrainFiles writes into a
 * temporary directory: the red channel of the height map sets each vertex's height, columns spread
 * over x and rows over z across a 600-unit square placed at (-300, 0, -300). Further tests cover
 * normals, heightAt's interpolation over the mesh triangles, drawing with five samplers, the split
 * into chunks culled by a ViewVolume, the coarse ground kept away from the shore, texture filter
 * switches and the getInstance singleton read from ../textures/terrain. Maps thinner than two
 * pixels, or missing, end the program with exit code 1.
 */
#include "render/Terrain.hpp"

#include "app/GameState.hpp"
#include "render/Shader.hpp"
#include "render/ViewVolume.hpp"

#include "tests/support/ExpectNear.hpp"
#include "tests/support/GlContext.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/TempDir.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// Maps red 0..255 to heights -5..5: red 0 gives -5, 255 gives 5, and 128 gives (128 / 255 − 0.5) ×
// 10 ≈ 0.0196.
float heightOfRed(int red) {
    return (red / 255.0f - 0.5f) * 10.0f;
}

void writeRgbPng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
    // Rows are packed with a stride of width × 3 bytes, three channels per pixel.
    stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3);
}

// A height map whose red channel holds the given values, row by row; green and blue carry
// noise that must not matter.
void writeHeightMap(const std::string& path, int width, int height, const std::vector<int>& reds) {
    std::vector<unsigned char> rgb;
    // Green cycles through i × 37 wrapped to a byte and blue falls from 255, so code that read
    // either channel for height would get other heights than the red ones the tests expect.
    for (size_t i = 0; i < reds.size(); ++i) {
        rgb.insert(rgb.end(), {static_cast<unsigned char>(reds[i]), static_cast<unsigned char>(i * 37),
                               static_cast<unsigned char>(255 - i)});
    }
    writeRgbPng(path, width, height, rgb);
}

// Writes a height map and five small ground images into a directory.
TerrainFiles writeTerrainFiles(const std::string& directory, int width, int height,
                               const std::vector<int>& reds) {
    std::filesystem::create_directories(directory);
    TerrainFiles files;
    files.heightMap = directory + "/heightmapNew.png";
    files.background = directory + "/sand.jpg";
    files.r = directory + "/path.jpg";
    files.g = directory + "/dirt.jpg";
    files.b = directory + "/grass.jpg";
    files.blendMap = directory + "/blendmapNew.png";
    writeHeightMap(files.heightMap, width, height, reds);
    int shade = 30;
    // Each of the five other images is a flat 2 × 2 RGB block of 12 bytes; shade steps by 40
    // before each write, giving 70, 110, 150, 190 and 230, so no two are alike.
    for (const std::string* image : {&files.background, &files.r, &files.g, &files.b, &files.blendMap}) {
        writeRgbPng(*image, 2, 2, std::vector<unsigned char>(12, static_cast<unsigned char>(shade += 40)));
    }
    return files;
}

// A 3 x 3 map: cells are 300 units wide, vertices lie at world -300, 0 and 300.
const std::vector<int> kThreeByThree = {0,   128, 255, //
                                        60,  200, 90,  //
                                        255, 10,  170};

// Grid index to world coordinate along one side: with gridSize 3, indices 0, 1 and 2 give −300, 0
// and 300.
float worldOfIndex(int index, int gridSize) {
    return -300.0f + index * 600.0f / (gridSize - 1);
}

} // namespace

TEST(Terrain, BuildsTheGridFromTheRedChannel) {
    GlContext context;
    TempDir dir;
    Terrain terrain(writeTerrainFiles(dir.path, 3, 3, kThreeByThree));

    ASSERT_EQ(terrain.getGridSize(), 3);
    ASSERT_EQ(terrain.getVertices().size(), 9u);
    // Four cells of two triangles each: 4 × 6 = 24 indices.
    ASSERT_EQ(terrain.getIndices().size(), 24u);
    // The first cell's corners are vertices 0, 1, 3 and 4; its two triangles share the diagonal
    // from 1 to 3.
    const std::vector<unsigned int> firstCell = {0, 3, 1, 1, 3, 4};
    EXPECT_EQ(std::vector<unsigned int>(terrain.getIndices().begin(), terrain.getIndices().begin() + 6),
              firstCell);
    const std::vector<unsigned int> lastCell = {4, 7, 5, 5, 7, 8};
    EXPECT_EQ(std::vector<unsigned int>(terrain.getIndices().end() - 6, terrain.getIndices().end()),
              lastCell);

    for (int z = 0; z < 3; ++z) {
        for (int x = 0; x < 3; ++x) {
            const Vertex& vertex = terrain.getVertices()[static_cast<size_t>(z * 3 + x)];
            const float height = heightOfRed(kThreeByThree[static_cast<size_t>(z * 3 + x)]);
            // Vertex positions are local, running 0 to 600; getPosition supplies the (−300, 0,
            // −300) offset checked below.
            EXPECT_EQ(vertex.position, glm::vec3(x * 300.0f, height, z * 300.0f)) << x << ", " << z;
            EXPECT_EQ(vertex.texCoords, glm::vec2(x * 0.5f, z * 0.5f));
            // heightAt takes world coordinates; vertices on x = 300 or z = 300 give 0 because that
            // edge counts as off the grid, all others their own height.
            EXPECT_FLOAT_EQ(terrain.heightAt(worldOfIndex(x, 3), worldOfIndex(z, 3)),
                            x < 2 && z < 2 ? height : 0.0f)
                << "the far edges lie outside the grid";
        }
    }
    // Red 0, 128 and 255: the lowest ground, about sea-level zero, the highest ground.
    EXPECT_EQ(terrain.getVertices()[0].position.y, -5.0f);
    EXPECT_NEAR(terrain.getVertices()[1].position.y, 0.0196f, 1e-4f);
    EXPECT_EQ(terrain.getVertices()[2].position.y, 5.0f);
    EXPECT_EQ(terrain.getPosition(), glm::vec3(-300.0f, 0.0f, -300.0f));
}

// A map of any shape covers the whole ground: a vertex for each of its pixels, the columns
// spread over x and the rows over z, none left out and none made up.
TEST(Terrain, MapsThatAreNotSquareCoverTheWholeGround) {
    GlContext context;
    TempDir dir;
    {
        // Two columns and four rows: x spacing 600 / 1 = 600, z spacing 600 / 3 = 200, and 1 × 3
        // cells make 18 indices.
        Terrain tall(writeTerrainFiles(dir.file("tall"), 2, 4, {10, 20, 30, 40, 50, 60, 250, 250}));
        ASSERT_EQ(tall.getGridSize(), 2);
        ASSERT_EQ(tall.getGridRows(), 4);
        ASSERT_EQ(tall.getVertices().size(), 8u);
        EXPECT_EQ(tall.getIndices().size(), 18u);
        // Vertex 5 is row 2, column 1, so it lies at x 600, z 400 with the height of red 60.
        expectNear(tall.getVertices()[5].position, glm::vec3(600.0f, heightOfRed(60), 400.0f), 1e-3f);
        EXPECT_EQ(tall.getVertices()[7].texCoords, glm::vec2(1.0f, 1.0f));
        // Vertex 3 (row 1, column 1) has no right neighbour, which counts as height 0: left is red
        // 30, above red 20, below red 60, giving (h30 − 0, 2, h20 − h60).
        EXPECT_EQ(tall.getVertices()[3].normal,
                  glm::normalize(glm::vec3(heightOfRed(30), 2.0f, heightOfRed(20) - heightOfRed(60))));
        // World x 299.999 is local x just under 600 and world z 100 is local 400, so the point
        // sits beside vertex 5.
        EXPECT_NEAR(tall.heightAt(299.999f, 100.0f), heightOfRed(60), 1e-2f)
            << "the far end of the third row";
        EXPECT_NEAR(tall.heightAt(-300.0f, 299.0f), heightOfRed(250), 0.1f) << "the last row is there";
    }
    {
        // Three columns and two rows: x spacing 300, z spacing 600; vertex 1, red 255, lies at
        // height 5.
        Terrain wide(writeTerrainFiles(dir.file("wide"), 3, 2, {0, 255, 0, 100, 100, 100}));
        ASSERT_EQ(wide.getGridSize(), 3);
        ASSERT_EQ(wide.getGridRows(), 2);
        ASSERT_EQ(wide.getVertices().size(), 6u);
        EXPECT_EQ(wide.getIndices().size(), 12u);
        EXPECT_EQ(wide.getVertices()[1].position, glm::vec3(300.0f, 5.0f, 0.0f));
        EXPECT_EQ(wide.getVertices()[4].position, glm::vec3(300.0f, heightOfRed(100), 600.0f));
        // World (0, just under 300) is local (300, just under 600), beside vertex 4 on the last
        // row, so that row carries the map's heights.
        EXPECT_NEAR(wide.heightAt(0.0f, 300.0f - 1e-3f), heightOfRed(100), 1e-3f)
            << "no flat rows beyond the image";
    }
}

// Fewer than two pixels on a side makes no cell of ground at all.
TEST(Terrain, AMapThinnerThanTwoPixelsEndsTheProgram) {
    // The threadsafe style re-runs the test binary for the child, so each death check starts in a
    // fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    // One pixel on either side is enough to be refused; the message gives the size read, width
    // before height.
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1, 1}, {1, 5}, {5, 1}}) {
        const std::string folder = dir.file(std::to_string(width) + "x" + std::to_string(height));
        const TerrainFiles files =
            writeTerrainFiles(folder, width, height, std::vector<int>(width * height, 9));
        EXPECT_EXIT(
            {
                std::fclose(stdin);
                GlContext context;
                Terrain terrain(files);
            },
            ::testing::ExitedWithCode(1),
            "^Texture failed to load\n.*heightmapNew.png is " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels, less than the smallest height map, 2 x 2\n$");
    }
}

TEST(Terrain, NormalsTakeZeroForNeighboursOutsideTheMap) {
    GlContext context;
    TempDir dir;
    Terrain terrain(writeTerrainFiles(dir.path, 3, 3, kThreeByThree));
    // Heights of grid points read from the map itself, with 0 for any point off the 3 × 3 grid.
    auto h = [](int x, int z) {
        if (x < 0 || z < 0 || x > 2 || z > 2) {
            return 0.0f;
        }
        return heightOfRed(kThreeByThree[static_cast<size_t>(z * 3 + x)]);
    };
    for (int z = 0; z < 3; ++z) {
        for (int x = 0; x < 3; ++x) {
            // Central differences: left minus right height for x, upper minus lower row for z, 2
            // for y, then normalised to length 1.
            const glm::vec3 expected =
                glm::normalize(glm::vec3(h(x - 1, z) - h(x + 1, z), 2.0f, h(x, z - 1) - h(x, z + 1)));
            const glm::vec3 normal = terrain.getVertices()[static_cast<size_t>(z * 3 + x)].normal;
            EXPECT_NEAR(glm::length(normal - expected), 0.0f, 1e-6f) << x << ", " << z;
            EXPECT_NEAR(glm::length(normal), 1.0f, 1e-6f);
        }
    }
}

TEST(Terrain, HeightAtFollowsTheMeshTrianglesAndIsZeroOffTheGrid) {
    GlContext context;
    TempDir dir;
    Terrain terrain(writeTerrainFiles(dir.path, 3, 3, kThreeByThree));
    // The cell with corners x, z in [0, 300]: h00 = 200, h10 = 90, h01 = 10, h11 = 170.
    const float h00 = heightOfRed(200);
    const float h10 = heightOfRed(90);
    const float h01 = heightOfRed(10);
    const float h11 = heightOfRed(170);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float x;
        float z;
        float expected;
    };
    // With u and v running 0..1 across the cell in x and z, the near triangle gives h00(1 − u − v)
    // + h10 u + h01 v and the far one h11(u + v − 1) + h10(1 − v) + h01(1 − u); at (270, 240), u =
    // 0.9 and v = 0.8 give 0.7 h11, 0.2 h10 and 0.1 h01.
    const std::vector<Case> cases = {
        {"a vertex", 0.0f, 0.0f, h00},
        {"diagonal midpoint", 150.0f, 150.0f, (h10 + h01) / 2.0f},
        {"first triangle", 75.0f, 150.0f, h00 * 0.25f + h10 * 0.25f + h01 * 0.5f},
        {"second triangle", 225.0f, 150.0f, h10 * 0.5f + h11 * 0.25f + h01 * 0.25f},
        {"on the cell's x edge", 150.0f, 0.0f, (h00 + h10) / 2.0f},
        {"near the far corner", 270.0f, 240.0f, h10 * 0.2f + h11 * 0.7f + h01 * 0.1f},
        {"the grid corner", -300.0f, -300.0f, heightOfRed(0)},
        {"x = 300", 300.0f, 100.0f, 0.0f},
        {"z = 300", 100.0f, 300.0f, 0.0f},
        {"just beyond -300 in x", -300.01f, 0.0f, 0.0f},
        {"just beyond -300 in z", 0.0f, -300.5f, 0.0f},
        {"far beyond", 5000.0f, -5000.0f, 0.0f},
        {"not a number", nan, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(terrain.heightAt(c.x, c.z), c.expected, 2e-4f) << c.what;
    }
}

TEST(Terrain, DrawBindsTheFiveSamplersAndCleansUp) {
    GlContext context;
    TempDir dir;
    game = GameState{};
    Shader shader("../shader/terrainVert.txt", "../shader/terrainFrag.txt");
    game.shaderTerrain = &shader;
    Terrain terrain(writeTerrainFiles(dir.path, 3, 3, kThreeByThree));

    // draw returns the number of triangles: 4 cells × 2 = 8.
    EXPECT_EQ(terrain.draw(shader), 8u);
    // After drawing no program is current and all five texture units are unbound, while the
    // sampler uniforms keep units 0 to 4 in the order background, r, g, b, blend map.
    EXPECT_EQ(currentProgram(), 0);
    const char* samplers[] = {"backgroundTexture", "rTexture", "gTexture", "bTexture", "blendmap"};
    for (GLint unit = 0; unit < 5; ++unit) {
        EXPECT_EQ(uniformInt(shader, samplers[unit]), unit) << samplers[unit];
        EXPECT_EQ(boundTexture(GL_TEXTURE0 + static_cast<GLenum>(unit)), 0);
    }
    // The model matrix is the grid's world offset, moving local (0, 0) to (−300, 0, −300).
    EXPECT_EQ(uniformMatrix(shader, "model"),
              glm::translate(glm::mat4(1.0f), glm::vec3(-300.0f, 0.0f, -300.0f)));

    EXPECT_EQ(terrain.drawLines(), 8u);
    EXPECT_EQ(currentProgram(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    game.shaderTerrain = nullptr;
}

// The ground is drawn in square chunks: every cell's six indices exactly once and as given,
// inside its chunk's box; a pass draws only the chunks its view volume may show.
TEST(Terrain, ChunksHoldEveryCellOnceAndAPassDrawsOnlyThoseItCanSee) {
    GlContext context;
    TempDir dir;
    game = GameState{};
    Shader shader("../shader/terrainVert.txt", "../shader/terrainFrag.txt");
    game.shaderTerrain = &shader;
    // 19 cells a side make chunks of 8, 8 and 3; a map that is not square chunks each side alone.
    struct Shape {
        int columns;
        int rows;
        size_t chunks;
    };
    // For 20 × 11, 19 cell columns make 3 chunks and 10 cell rows make 2, giving 6; 5 × 20 has its
    // 4 cell columns in one chunk and 19 rows in 3.
    for (const Shape shape : {Shape{20, 20, 9}, Shape{20, 11, 6}, Shape{5, 20, 3}}) {
        SCOPED_TRACE(std::to_string(shape.columns) + " x " + std::to_string(shape.rows));
        const int w = shape.columns;
        const int h = shape.rows;
        const unsigned cells = static_cast<unsigned>((w - 1) * (h - 1));
        std::vector<int> reds;
        for (int i = 0; i < w * h; ++i) {
            reds.push_back((i * 37) % 256);
        }
        game.savings.terrainChunks = true;
        Terrain terrain(writeTerrainFiles(dir.file(std::to_string(w) + "x" + std::to_string(h)), w, h, reds));

        const std::vector<unsigned int>& given = terrain.getIndices();
        const std::vector<unsigned int>& drawn = terrain.getChunkIndices();
        ASSERT_EQ(terrain.getChunks().size(), shape.chunks);
        size_t fine = 0;
        for (const Terrain::Chunk& chunk : terrain.getChunks()) {
            fine += chunk.indexCount;
        }
        ASSERT_EQ(fine, given.size());
        std::vector<int> seen(cells, 0);
        for (const Terrain::Chunk& chunk : terrain.getChunks()) {
            ASSERT_EQ(chunk.indexCount % 6, 0u);
            for (size_t i = chunk.firstIndex; i < chunk.firstIndex + chunk.indexCount; i += 6) {
                const unsigned int corner = drawn[i];
                // A cell's six indices start at its upper-left corner, as in the 0, 3, 1 of the 3
                // × 3 map, so its row is corner / w and its column corner % w, giving cell row ×
                // (w − 1) + column.
                const size_t cell = (corner / w) * (w - 1) + corner % w;
                ASSERT_LT(cell, seen.size());
                ++seen[cell];
                EXPECT_TRUE(std::equal(drawn.begin() + static_cast<long>(i),
                                       drawn.begin() + static_cast<long>(i) + 6,
                                       given.begin() + static_cast<long>(cell * 6)))
                    << "cell " << cell;
                for (size_t k = i; k < i + 6; ++k) {
                    // Chunk bounds low and high are in world coordinates, so the local vertex plus
                    // the terrain's position must lie inside them.
                    const glm::vec3 world = terrain.getVertices()[drawn[k]].position + terrain.getPosition();
                    EXPECT_TRUE(glm::all(glm::greaterThanEqual(world, chunk.low)) &&
                                glm::all(glm::lessThanEqual(world, chunk.high)))
                        << "vertex " << drawn[k];
                }
            }
        }
        // Every cell appears in exactly one chunk: a count of 1 for each.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(seen.size()));

        // Looking straight down on the corner at (-300, -300): only the first chunk is seen.
        const glm::vec3 corner(-299.0f, 0.0f, -299.0f);
        // A 1 × 1 orthographic box looking straight down from 50 above (−299, −299) sees only a
        // sliver at the grid's corner, inside the first chunk; up is −z because +y would be
        // parallel to the view.
        const ViewVolume onTheCorner(glm::ortho(-0.5f, 0.5f, -0.5f, 0.5f, 1.0f, 100.0f) *
                                     glm::lookAt(corner + glm::vec3(0, 50, 0), corner, glm::vec3(0, 0, -1)));
        const Terrain::Chunk& first = terrain.getChunks().front();
        EXPECT_EQ(terrain.draw(shader, onTheCorner), first.indexCount / 3);
        // A default ViewVolume and a draw with none both draw all 2 × cells triangles.
        EXPECT_EQ(terrain.draw(shader, ViewVolume()), 2u * cells);
        EXPECT_EQ(terrain.draw(shader), 2u * cells);

        game.savings.terrainChunks = false;
        // With game.savings.terrainChunks off the view volume makes no difference to the count.
        EXPECT_EQ(terrain.draw(shader, onTheCorner), 2u * cells) << "without chunks the whole grid is drawn";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    game = GameState{};
}

// The coarse ground takes every other vertex away from the shore and the whole grid along it;
// it covers the ground once, turned as the grid is, and has no cracks: every edge inside the
// ground is shared by two of its triangles, so no long edge meets two short ones.
TEST(Terrain, TheCoarseGroundKeepsTheShoreAndHasNoCracks) {
    GlContext context;
    TempDir dir;
    game = GameState{};
    Shader shader("../shader/terrainVert.txt", "../shader/terrainFrag.txt");
    game.shaderTerrain = &shader;
    for (const auto& [w, h] : {std::pair<int, int>{20, 20}, std::pair<int, int>{27, 18}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        // Low ground on the left, high on the right, the shore (red 128, height 0) between,
        // with bumps that the coarse ground smooths away.
        std::vector<int> reds;
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                // Columns 0–8 get base 10, low ground; 9–11 base 128, about height 0; 12 and on
                // base 230, high ground; the added (row × 7 + column × 3) % 20 keeps every red
                // between 10 and 249.
                const int base = column <= 8 ? 10 : (column < 12 ? 128 : 230);
                reds.push_back(base + (row * 7 + column * 3) % 20);
            }
        }
        Terrain terrain(writeTerrainFiles(dir.file("coarse" + std::to_string(w)), w, h, reds));
        // setCoarse alone leaves isCoarse false until prepareCoarseGround has built the coarse
        // ground; the second setCoarse below then takes effect.
        terrain.setCoarse(true);
        EXPECT_FALSE(terrain.isCoarse()) << "not before it is prepared";
        terrain.prepareCoarseGround(0.0f);

        const std::vector<unsigned int>& drawn = terrain.getChunkIndices();
        const auto& vertices = terrain.getVertices();
        int fineChunks = 0;
        size_t coarseIndices = 0;
        double area = 0.0;
        std::map<std::pair<unsigned int, unsigned int>, int> edges;
        for (const Terrain::Chunk& chunk : terrain.getChunks()) {
            // A shore chunk is one whose height range overlaps the open band (−kShoreBand,
            // kShoreBand); exactly those stay fine.
            const bool shore = chunk.low.y < Terrain::kShoreBand && chunk.high.y > -Terrain::kShoreBand;
            EXPECT_EQ(chunk.coarse, !shore);
            fineChunks += chunk.coarse ? 0 : 1;
            if (!chunk.coarse) {
                EXPECT_TRUE(std::equal(drawn.begin() + static_cast<long>(chunk.coarseFirstIndex),
                                       drawn.begin() +
                                           static_cast<long>(chunk.coarseFirstIndex + chunk.coarseIndexCount),
                                       drawn.begin() + static_cast<long>(chunk.firstIndex)))
                    << "a shore chunk draws its whole grid";
            } else if (chunk.indexCount == 6u * Terrain::chunkCells * Terrain::chunkCells) {
                // A quarter of the cells, and a triangle more for each side cell along the shore.
                EXPECT_LE(chunk.coarseIndexCount, chunk.indexCount / 4 + 3 * 4 * Terrain::chunkCells / 2);
            } else {
                EXPECT_LT(chunk.coarseIndexCount, chunk.indexCount);
            }
            coarseIndices += chunk.coarseIndexCount;
            for (size_t i = chunk.coarseFirstIndex; i < chunk.coarseFirstIndex + chunk.coarseIndexCount;
                 i += 3) {
                const glm::vec3 a = vertices[drawn[i]].position;
                const glm::vec3 b = vertices[drawn[i + 1]].position;
                const glm::vec3 c = vertices[drawn[i + 2]].position;
                // Twice the signed area of the triangle projected on the x-z plane; its sign gives
                // the winding and half its size the area.
                const double cross = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
                EXPECT_LT(cross, 0.0) << "turned as the grid's triangles are";
                area += std::abs(cross) / 2.0;
                for (int e = 0; e < 3; ++e) {
                    const unsigned int p = drawn[i + static_cast<size_t>(e)];
                    const unsigned int q = drawn[i + static_cast<size_t>((e + 1) % 3)];
                    ++edges[{std::min(p, q), std::max(p, q)}];
                }
            }
        }
        EXPECT_GT(fineChunks, 0);
        EXPECT_LT(fineChunks, static_cast<int>(terrain.getChunks().size()));
        // All triangles turned one way with areas summing to the square's 600 × 600 = 360000 means
        // the coarse triangles take in the ground's whole area.
        EXPECT_NEAR(area, 600.0 * 600.0, 1.0);
        // An edge lies on the rim when both ends share the first or last row, or the first or last
        // column.
        const auto onTheRim = [&](unsigned int p, unsigned int q) {
            const int pr = static_cast<int>(p) / w, pc = static_cast<int>(p) % w;
            const int qr = static_cast<int>(q) / w, qc = static_cast<int>(q) % w;
            return (pr == qr && (pr == 0 || pr == h - 1)) || (pc == qc && (pc == 0 || pc == w - 1));
        };
        for (const auto& [edge, uses] : edges) {
            EXPECT_LE(uses, 2);
            if (uses == 1) {
                EXPECT_TRUE(onTheRim(edge.first, edge.second))
                    << "a crack at " << edge.first << "-" << edge.second;
            }
        }
        // Where the ground is coarse, the height under it is the coarse surface's: at the grid's
        // vertex on row 3 of the first column, a bump that the coarse ground passes by.
        const glm::vec3 bump = vertices[static_cast<size_t>(3 * w)].position + terrain.getPosition();
        EXPECT_TRUE(terrain.getChunks().front().coarse);
        EXPECT_NEAR(terrain.coarseHeightAt(bump.x, bump.z),
                    (vertices[static_cast<size_t>(2 * w)].position.y +
                     vertices[static_cast<size_t>(4 * w)].position.y) /
                        2.0f,
                    1e-4f);
        EXPECT_GT(std::abs(terrain.coarseHeightAt(bump.x, bump.z) - terrain.heightAt(bump.x, bump.z)), 0.1f);

        terrain.setCoarse(true);
        EXPECT_TRUE(terrain.isCoarse());
        // Once coarse, draw returns coarseIndices / 3 triangles; switched off, the full 2 × cells
        // again.
        EXPECT_EQ(terrain.draw(shader, ViewVolume()), coarseIndices / 3);
        terrain.setCoarse(false);
        EXPECT_EQ(terrain.draw(shader, ViewVolume()), 2u * (w - 1) * (h - 1));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    game = GameState{};
}

TEST(Terrain, FilterSwitchesReachTheGroundTexturesButNotTheBlendMap) {
    GlContext context;
    TempDir dir;
    Terrain terrain(writeTerrainFiles(dir.path, 2, 2, {0, 0, 0, 0}));
    // The loops below treat textures 0–3 as the ground images and 4 as the blend map.
    const std::array<GLuint, 5>& textures = terrain.getTextures();

    game = GameState{};
    game.switches.textureLinear = false;
    terrain.applyTextureFilter();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(textureParameter(textures[i], GL_TEXTURE_MAG_FILTER), GL_NEAREST) << i;
    }
    game.switches.textureLinear = true;
    terrain.applyTextureFilter();
    EXPECT_EQ(textureParameter(textures[2], GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    const std::vector<std::pair<int, GLint>> modes = {
        {1, GL_NEAREST_MIPMAP_NEAREST}, {2, GL_LINEAR}, {0, GL_LINEAR_MIPMAP_LINEAR}, {2, GL_LINEAR}};
    for (const auto& [mode, filter] : modes) {
        game.switches.mipmapMode = mode;
        terrain.applyMipmapFilter();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(textureParameter(textures[i], GL_TEXTURE_MIN_FILTER), filter) << "mode " << mode;
        }
    }
    // The blend map keeps linear mipmapped minification and linear magnification whatever the
    // switches say, and no 2D texture is left bound.
    EXPECT_EQ(textureParameter(textures[4], GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    game.switches.textureLinear = false;
    terrain.applyTextureFilter();
    EXPECT_EQ(textureParameter(textures[4], GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

// The game's terrain reads its files from ../textures/terrain, seen from the working
// directory bin/.
TEST(Terrain, GetInstanceBuildsOnceFromTheGamesFiles) {
    GlContext context;
    TempDir dir;
    writeTerrainFiles(dir.file("textures/terrain"), 2, 2, {255, 255, 255, 255});
    std::filesystem::create_directories(dir.file("bin"));
    const std::filesystem::path previous = std::filesystem::current_path();
    // From bin, the relative path ../textures/terrain reaches the files written above.
    std::filesystem::current_path(dir.file("bin"));

    Terrain* terrain = Terrain::getInstance();
    EXPECT_EQ(Terrain::getInstance(), terrain);
    EXPECT_EQ(terrain->getGridSize(), 2);
    // Every red is 255, so every height is 5.
    EXPECT_EQ(terrain->getVertices()[0].position.y, 5.0f);
    delete terrain;
    // After the delete, getInstance builds a new terrain rather than returning the freed pointer.
    Terrain* rebuilt = Terrain::getInstance();
    EXPECT_EQ(rebuilt->getGridSize(), 2) << "a deleted terrain is never handed out again";
    delete rebuilt;
    std::filesystem::current_path(previous);
}

TEST(Terrain, AMissingHeightMapEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    std::filesystem::create_directories(dir.file("bin"));
    // With no textures directory beside bin, getInstance cannot load the height map and exits with
    // code 1.
    EXPECT_EXIT(
        {
            std::fclose(stdin);
            GlContext context;
            std::filesystem::current_path(dir.file("bin"));
            Terrain::getInstance();
        },
        ::testing::ExitedWithCode(1), "^Texture failed to load\n");
}

// The generated island, read from the game's own files.
TEST(Terrain, TheGeneratedIslandIsA256Grid) {
    GlContext context;
    game = GameState{};
    Shader shader("../shader/terrainVert.txt", "../shader/terrainFrag.txt");
    Terrain* terrain = Terrain::getInstance();

    ASSERT_EQ(terrain->getGridSize(), 256);
    EXPECT_EQ(terrain->getVertices().size(), 65536u);
    // 256 × 256 = 65536 vertices; 255 × 255 = 65025 cells give 390150 indices and 130050
    // triangles.
    EXPECT_EQ(terrain->getIndices().size(), 390150u);
    EXPECT_EQ(terrain->draw(shader), 130050u);

    // 255 gaps spread over 600 units.
    const float spacing = 600.0f / 255.0f;
    for (const auto& [x, z] :
         std::vector<std::pair<int, int>>{{0, 0}, {37, 200}, {128, 128}, {254, 3}, {90, 254}}) {
        const Vertex& vertex = terrain->getVertices()[static_cast<size_t>(z * 256 + x)];
        EXPECT_NEAR(terrain->heightAt(-300.0f + x * spacing, -300.0f + z * spacing), vertex.position.y, 1e-4f)
            << "vertex " << x << ", " << z;
        const float h10 = terrain->getVertices()[static_cast<size_t>(z * 256 + x + 1)].position.y;
        const float h01 = terrain->getVertices()[static_cast<size_t>((z + 1) * 256 + x)].position.y;
        EXPECT_NEAR(terrain->heightAt(-300.0f + (x + 0.5f) * spacing, -300.0f + (z + 0.5f) * spacing),
                    (h10 + h01) / 2.0f, 1e-4f)
            << "diagonal midpoint of cell " << x << ", " << z;
    }
    for (const auto& [x, z] : std::vector<std::pair<float, float>>{
             {300.0f, 0.0f}, {0.0f, 300.0f}, {-300.5f, 10.0f}, {10.0f, -302.0f}, {-1000.0f, -1000.0f}}) {
        // The far edges, points just outside the near edges and a point far off all give exactly
        // 0.
        EXPECT_EQ(terrain->heightAt(x, z), 0.0f) << x << ", " << z;
    }
    delete terrain;
}
