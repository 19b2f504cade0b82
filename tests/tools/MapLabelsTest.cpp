// The README's island map names the places its text names; a label that leaves the map, covers
// another label or hides a place's dot would make the map say less, not more.
#include "preview/MapLabels.hpp"
#include "preview/IslandMap.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool boxesOverlap(const MapLabel& a, const MapLabel& b) {
    return a.topLeft.x < b.topLeft.x + b.size.x && b.topLeft.x < a.topLeft.x + a.size.x &&
           a.topLeft.y < b.topLeft.y + b.size.y && b.topLeft.y < a.topLeft.y + a.size.y;
}

float distanceToBox(glm::vec2 point, const MapLabel& box) {
    const glm::vec2 nearest = glm::clamp(point, box.topLeft, box.topLeft + box.size);
    return glm::length(point - nearest);
}

} // namespace

TEST(IslandMapLabels, LieOnTheMapApartFromEachOtherAndFromEveryDot) {
    for (int size : {512, 640, 768}) {
        SCOPED_TRACE(size);
        const std::vector<MapLabel> labels = islandMapLabels(size);
        const std::vector<MapMark> marks = islandMapMarks(size);
        ASSERT_GE(labels.size(), 17u); // start, boat, lift, slide, both landings, ferry, bay, ten coins
        for (size_t i = 0; i < labels.size(); ++i) {
            const MapLabel& label = labels[i];
            SCOPED_TRACE(label.text);
            EXPECT_GE(label.topLeft.x, 0.0f);
            EXPECT_GE(label.topLeft.y, 0.0f);
            EXPECT_LE(label.topLeft.x + label.size.x, static_cast<float>(size));
            EXPECT_LE(label.topLeft.y + label.size.y, static_cast<float>(size));
            // Near enough to its place to be read as its name.
            EXPECT_LT(distanceToBox(label.place, label), size / 25.0f);
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(boxesOverlap(label, labels[j])) << "overlaps " << labels[j].text;
            for (const MapMark& mark : marks)
                EXPECT_GT(distanceToBox(mark.centre, label), mark.radius)
                    << "covers the dot at " << mark.centre.x << ", " << mark.centre.y;
        }
    }
}
