#pragma once

#include <string>

// The island's ground: a height field shaped from the island design, written as the height
// map (256 x 256, red = height, (R / 255 - 0.5) x 10) and the blend map (red = path,
// green = dirt, blue = grass, black = sand), both spanning world x and z from -300 to 300
// with column k and row j at (-300 + k x 600/255, -300 + j x 600/255) in the height map.
class IslandTerrain {
public:
    IslandTerrain();

    // Signed distance to the waterline in world units, positive on land, with the coast's
    // ragged noise applied.
    float inlandDistance(float x, float z) const;
    float height(float x, float z) const;

    void writeHeightMap(const std::string& path) const;
    void writeBlendMap(const std::string& path) const;
};

void writeTerrainMaps(const std::string& root);
