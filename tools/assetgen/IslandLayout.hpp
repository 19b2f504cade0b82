#pragma once

#include <vector>

// The island's design as data: where the game places its objects, and the named features
// (coast, hills, paths) that the terrain is shaped from so that it serves those places.

struct IslandPoint {
    float x;
    float z;
};

// Places fixed by the game, in world units (x, z).
struct GamePlaces {
    IslandPoint playerStart;
    std::vector<IslandPoint> groundCoins; // coins 1 to 7
    std::vector<IslandPoint> trees;
    std::vector<IslandPoint> grass;
    IslandPoint boat;
    IslandPoint lift;        // lower stop at y = platformLowY
    IslandPoint slideFarEnd; // the ground below the slide's far end
    float ferryZ;
    float ferryWestCentreX; // the disc's centre at each end of its run
    float ferryEastCentreX;
    float platformRadius;
    float platformLowY; // the ferry's height and the lift's lower stop
};
const GamePlaces& gamePlaces();

// A run of the waterline. The coastline is the closed polygon through all stretches in
// order; land lies inside it.
struct CoastStretch {
    const char* name;
    std::vector<IslandPoint> points;
};

// A place where the shore is laid out exactly: no ragged coastline noise within the radius.
struct CalmShore {
    const char* name;
    IslandPoint centre;
    float radius;
};

struct Hill {
    const char* name;
    IslandPoint centre;
    float radius;
    float height;
};

struct Route {
    const char* name;
    std::vector<IslandPoint> waypoints;
};

struct IslandDesign {
    std::vector<CoastStretch> coast;
    std::vector<CalmShore> calmShores;
    std::vector<Hill> hills;
    std::vector<Route> paths;
    std::vector<IslandPoint> dirtClearings; // bare ground around tree roots and the camp
};
const IslandDesign& islandDesign();

// The waterline polygon in order.
std::vector<IslandPoint> coastline();
