/*
 * Builds the island's world into the shared game state: it loads every model, then creates the
 * sea, the three moving discs, the boat, the trees with an eye hanging from each, the grass, and
 * finally the player and the coins, all from the place tables. loadModels must run first, because
 * createWorld and createPlayerAndCoins read the game's models. createWorld must run before
 * createPlayerAndCoins, because the coins' heights come from the terrain that createWorld stores.
 */
#include "world/WorldPopulation.hpp"

#include "app/GameState.hpp"
#include "render/Model.hpp"
#include "render/Terrain.hpp"
#include "render/Water.hpp"
#include "world/Entity.hpp"
#include "world/Eye.hpp"
#include "world/IslandPlaces.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include <glm/glm.hpp>

namespace {

// An eye hangs from a branch 20 up and 9 towards -x of its tree's base and looks 50 degrees
// down, towards +z before it starts to sweep.
constexpr glm::vec3 kEyeHanging{-9.0f, 20.0f, 0.0f};
constexpr glm::vec3 kEyeTilt{50.0f, 0.0f, 0.0f};

constexpr glm::vec3 kNoRotation{0.0f};

// An end with no waiting place: the disc only pauses there, and the zero place is never read
// because hasWaitingPlace is false.
PlatformEnd stop(double pause) {
    return {pause, false, glm::vec2(0.0f)};
}

// Only x and z are kept, since the mark is laid on the ground at its own height.
PlatformEnd stopWithWaitingPlace(double pause, GroundPoint place) {
    return {pause, true, glm::vec2(place.x, place.z)};
}

// Every disc has the same radius. The disc comes from new, and createWorld stores it in the game
// state.
MovingPlatform* makePlatform(const PlatformRun& run, const PlatformEnd& atStart,
                             const PlatformEnd& atFarEnd) {
    return new MovingPlatform({run.x, run.y, run.z}, kPlatformRadius, run.axis, run.speed, run.spin,
                              run.farEnd, atStart, atFarEnd);
}
constexpr glm::vec3 kUnitScale{1.0f};

} // namespace

// A calm, dark sea two units below the island's zero level, reaching far past the terrain.
WaterParameters islandSea() {
    WaterParameters sea;
    sea.position = glm::vec3(0.0f, -2.0f, 0.0f);
    sea.colour = glm::vec3(0.0f, 0.1f, 0.3f);
    sea.distortionStrength = 0.05f;
    sea.waveLength = 10.0f;
    sea.waveSpeed = 0.025f;
    sea.bumpDivisor = 0.5f;
    sea.shininess = 64.0f;
    sea.shineDamper = 1.0f;
    sea.distortionRange = 8.0f;
    sea.transparencyRange = 0.7f;
    sea.specularRange = 0.5f;
    sea.halfWaterColorRange = 25.0f;
    // Each corner extent is 500, so the sea reaches far past the island.
    sea.cornerExtents.fill(500.0f);
    return sea;
}

void loadModels() {
    game.modelBox = new Model("../models/box/box.obj", false, true);
    game.modelTree = new Model("../models/tree2/tree.obj", false, false);
    game.modelEyeball = new Model("../models/eyeball/eyeball.obj", false, true);
    game.modelGrass = new Model("../models/grass/grassModel.obj", true, false);
    game.modelBoat = new Model("../models/boat2/boat.obj", false, true);
    game.modelCoin = new Model("../models/coin/coin.obj", false, true);
    game.modelHand = new Model("../models/hand/Hand.obj", false, true);
    game.modelTreeHalf = new Model("../models/tree2/treeHalf.obj", false, false);
    game.modelEyeballHalf = new Model("../models/eyeball/eyeballHalf.obj", false, true);
}

void createWorld() {
    game.terrain = Terrain::getInstance();
    game.water = new Water(islandSea());
    // The ferry starts at the east landing; the lift at its top, coming down to the shore.
    game.platformFerry =
        makePlatform(kFerryRun, stopWithWaitingPlace(kFerryRun.pauseAtStart, kEastLandingWaitingPlace),
                     stopWithWaitingPlace(kFerryRun.pauseAtFarEnd, kWestLandingWaitingPlace));
    // The lift only pauses at its top; only its far end, at the shore, has a mark where a crate
    // can wait.
    game.platformLift = makePlatform(kLiftRun, stop(kLiftRun.pauseAtStart),
                                     stopWithWaitingPlace(kLiftRun.pauseAtFarEnd, kLiftWaitingPlace));
    // With no waiting places, the slide never takes a crate aboard, and its mark drawing returns
    // no triangles.
    game.platformSlide = makePlatform(kSlideRun, stop(kSlideRun.pauseAtStart), stop(kSlideRun.pauseAtFarEnd));
    game.boat = new Entity(game.modelBoat, glm::vec3(0.0f, -90.0f, 0.0f), glm::vec3(0.065f), kBoatPlace.x,
                           kBoatPlace.z);
    for (const GroundPoint& tree : kTreePlaces) {
        // Each tree stands on the terrain at its x and z.
        const glm::vec3 base(tree.x, game.terrain->heightAt(tree.x, tree.z), tree.z);
        game.trees.push_back(new Entity(game.modelTree, base, kNoRotation, glm::vec3(18.0f)));
    }
    // The eyes' lights take the spot-light elements in tree order.
    for (const Entity* tree : game.trees) {
        // The eye is made at the tree's base and then moved by kEyeHanging: for a tree at (10, h,
        // 5), the eye hangs at (1, h + 20, 5).
        Eye* eye = new Eye(tree->getPosition(), kEyeTilt, glm::vec3(0.4f), glm::vec3(0.0f), glm::vec3(1.0f),
                           glm::vec3(1.0f), 1.0f, 0.001f, 0.001f, 20.0f, 22.0f);
        game.eyes.push_back(eye);
        eye->translate(kEyeHanging, 1.0f);
    }
    for (const GroundPoint& patch : kGrassPlaces) {
        game.grass.push_back(new Entity(game.modelGrass, kNoRotation, kUnitScale, patch.x, patch.z));
    }
}

void createPlayerAndCoins() {
    // The player's constructor reads game.modelBox and game.modelHand.
    game.player = new Player(kNoRotation, kUnitScale, kPlayerStart.x, kPlayerStart.z);
    for (const GroundPoint& coin : kGroundCoinPlaces) {
        // Ground coins float one unit above the terrain, while raised coins keep the y given in
        // their table.
        const glm::vec3 place(coin.x, game.terrain->heightAt(coin.x, coin.z) + 1.0f, coin.z);
        game.coins.push_back(new Entity(game.modelCoin, place, kNoRotation, glm::vec3(0.08f)));
    }
    for (const RaisedPlace& place : kRaisedCoinPlaces) {
        game.coins.push_back(
            new Entity(game.modelCoin, glm::vec3(place.x, place.y, place.z), kNoRotation, glm::vec3(0.08f)));
    }
}
