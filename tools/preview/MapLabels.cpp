#include "preview/MapLabels.hpp"

#include "assetgen/IslandLayout.hpp"
#include "preview/IslandMap.hpp"

#include <algorithm>

namespace {

// A label sits a gap away from its place in a direction on the map (x right, y down): to the
// right of the place it starts there, to the left it ends there, straight above or below it is
// centred.
struct LabelPlan {
    const char* text;
    GroundPoint place;
    glm::vec2 direction;
};

const glm::vec2 kLeft{-1, 0}, kRight{1, 0}, kAbove{0, -1}, kBelow{0, 1};

int textScale(int mapSize) {
    return std::max(1, mapSize / 300);
}

glm::vec2 boxBeside(glm::vec2 place, glm::vec2 size, glm::vec2 direction, float gap) {
    const glm::vec2 anchor = place + direction * gap;
    auto start = [](float anchorAt, float towards, float length) {
        return towards > 0 ? anchorAt : towards < 0 ? anchorAt - length : anchorAt - length / 2;
    };
    return {start(anchor.x, direction.x, size.x), start(anchor.y, direction.y, size.y)};
}

} // namespace

std::vector<MapLabel> islandMapLabels(int mapSize) {
    const GamePlaces& places = gamePlaces();
    const auto& coins = places.groundCoins;
    const GroundPoint ferryMiddle{(places.ferryWestCentreX + places.ferryEastCentreX) / 2, places.ferryZ};
    const GroundPoint bay{ferryMiddle.x, places.ferryZ - 70};
    const GroundPoint slideWestPart{places.slideFarEnd.x + 10.0f, places.lift.z};
    // Coin 8 waits at the top of the lift, coins 9 and 10 on the slide's track.
    const GroundPoint coin8{kRaisedCoinPlaces[0].x, kRaisedCoinPlaces[0].z};
    const GroundPoint coin9{kRaisedCoinPlaces[1].x, kRaisedCoinPlaces[1].z};
    const GroundPoint coin10{kRaisedCoinPlaces[2].x, kRaisedCoinPlaces[2].z};
    const LabelPlan plans[] = {
        {"Start", places.playerStart, kBelow},
        {"Boat", places.boat, kAbove},
        {"Lift, 8", coin8, {1, -1}},
        {"Slide", slideWestPart, kBelow},
        {"9", coin9, kLeft},
        {"10", coin10, kAbove},
        {"West landing", {places.ferryWestCentreX, places.ferryZ}, kAbove},
        {"East landing", {places.ferryEastCentreX, places.ferryZ}, kAbove},
        {"Ferry", ferryMiddle, kAbove},
        {"North Bay", bay, kBelow},
        {"1", coins[0], kLeft},
        {"2", coins[1], kRight},
        {"3", coins[2], kLeft},
        {"4", coins[3], kBelow},
        {"5", coins[4], kBelow},
        {"6", coins[5], kRight},
        {"7", coins[6], kRight},
    };
    const int scale = textScale(mapSize);
    // Clear of the largest dot, a waiting place's ring.
    const float gap = 2.5f * std::max(1.5f, mapSize / 128.0f);
    const std::vector<MapMark> marks = islandMapMarks(mapSize);
    std::vector<MapLabel> labels;
    auto isFree = [&](const MapLabel& label) {
        const glm::vec2 end = label.topLeft + label.size;
        if (label.topLeft.x < 0 || label.topLeft.y < 0 || end.x > mapSize || end.y > mapSize)
            return false;
        for (const MapLabel& other : labels)
            if (label.topLeft.x < other.topLeft.x + other.size.x && other.topLeft.x < end.x &&
                label.topLeft.y < other.topLeft.y + other.size.y && other.topLeft.y < end.y)
                return false;
        for (const MapMark& mark : marks)
            if (glm::length(mark.centre - glm::clamp(mark.centre, label.topLeft, end)) <= mark.radius + 1.0f)
                return false;
        return true;
    };
    // Each label takes the first free spot: its own side first, then the other sides and the
    // corners, then the same a little farther out. The map's test holds the result.
    const glm::vec2 sides[] = {kRight, kLeft, kAbove, kBelow, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const LabelPlan& plan : plans) {
        const glm::vec2 place = islandMapPixel(plan.place.x, plan.place.z, mapSize);
        const glm::vec2 size = glm::vec2(Picture::textSize(plan.text) * scale);
        MapLabel chosen{plan.text, place, boxBeside(place, size, plan.direction, gap), size};
        bool found = isFree(chosen);
        for (float distance : {gap, 1.6f * gap})
            for (const glm::vec2& side : sides) {
                if (found)
                    break;
                const MapLabel candidate{plan.text, place, boxBeside(place, size, side, distance), size};
                if (isFree(candidate)) {
                    chosen = candidate;
                    found = true;
                }
            }
        labels.push_back(chosen);
    }
    return labels;
}

void drawMapLabels(Picture& map, const std::vector<MapLabel>& labels) {
    const int scale = textScale(map.width);
    for (const MapLabel& label : labels) {
        const int x = static_cast<int>(label.topLeft.x), y = static_cast<int>(label.topLeft.y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                map.text(x + dx, y + dy, label.text, glm::vec3(0.05f), scale);
        map.text(x, y, label.text, glm::vec3(1.0f, 0.97f, 0.88f), scale);
    }
}
