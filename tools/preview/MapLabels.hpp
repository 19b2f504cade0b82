#pragma once

#include "preview/Picture.hpp"

#include <glm/glm.hpp>

#include <string>
#include <vector>

// The names of the island's places that the README's text uses, laid beside their dots on the
// island map.
struct MapLabel {
    std::string text;
    glm::vec2 place;   // the named place on the map, in pixels
    glm::vec2 topLeft; // the box of the text
    glm::vec2 size;
};

std::vector<MapLabel> islandMapLabels(int mapSize);
// Light text with a dark rim, so that it reads on sea, sand and grass alike.
void drawMapLabels(Picture& map, const std::vector<MapLabel>& labels);
