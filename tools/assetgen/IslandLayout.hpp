#pragma once

#include "world/IslandPlaces.hpp"

#include <vector>

// The island's design as data: where the game places its objects, and the named features
// (coast, hills, paths) that the terrain is shaped from so that it serves those places.

// Places fixed by the game, in world units (x, z).
struct GamePlaces {
    GroundPoint playerStart;
    std::vector<GroundPoint> groundCoins; // coins 1 to 7
    std::vector<GroundPoint> trees;
    std::vector<GroundPoint> grass;
    GroundPoint boat;
    GroundPoint lift;        // lower stop at y = platformLowY
    GroundPoint slideFarEnd; // the ground below the slide's far end
    float ferryZ;
    float ferryWestCentreX; // the disc's centre at each end of its run
    float ferryEastCentreX;
    float platformRadius;
    float platformLowY;                     // the ferry's height and the lift's lower stop
    std::vector<GroundPoint> waitingPlaces; // beside the lift's lower stop and both ferry landings
};

// Where a disc comes down to the shore and the crate steps on: the disc's centre at its stop
// and the unit direction from there towards the land.
struct PlatformStop {
    const char* name;
    GroundPoint centre;
    GroundPoint landward;
};
const GamePlaces& gamePlaces();

// A run of the waterline. The coastline is the closed polygon through all stretches in
// order; land lies inside it.
struct CoastStretch {
    const char* name;
    std::vector<GroundPoint> points;
};

// A place where the shore is laid out exactly: no ragged coastline noise within the radius.
struct CalmShore {
    const char* name;
    GroundPoint centre;
    float radius;
};

struct Hill {
    const char* name;
    GroundPoint centre;
    float radius;
    float height;
};

struct Route {
    const char* name;
    std::vector<GroundPoint> waypoints;
};

struct IslandDesign {
    std::vector<CoastStretch> coast;
    std::vector<CalmShore> calmShores;
    std::vector<Hill> hills;
    std::vector<Route> paths;
    std::vector<GroundPoint> dirtClearings; // bare ground around tree roots and the camp
    std::vector<PlatformStop> platformStops;
};
const IslandDesign& islandDesign();

// The waterline polygon in order.
std::vector<GroundPoint> coastline();
