// Developer tool: starts the game in a window, plays a short scripted scene through the real
// frame function and callbacks, and saves the picture as a PNG.
//
//   umbra-screenshot [--quality full|high|medium|low] <scenario> <output.png> [width height]
//
// Without arguments it lists the scenarios. The picture is drawn at full quality unless asked. Run it from
// bin/, where the game's asset paths resolve.

#include "app/Camera.hpp"
#include "app/GameState.hpp"
#include "app/Menu.hpp"
#include "app/Startup.hpp"
#include "app/Window.hpp"
#include "render/Terrain.hpp"
#include "render/Water.hpp"
#include "tools/driver/GameDriver.hpp"
#include "tools/driver/WindowedGame.hpp"
#include "world/Angles.hpp"
#include "world/Entity.hpp"
#include "world/Eye.hpp"
#include "world/IslandPlaces.hpp"
#include "world/Player.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

namespace {

Entity* standOnGround(Model* model, float x, float z, float lift, float scale, float yaw) {
    const float y = game.terrain->heightAt(x, z) + lift;
    return new Entity(model, glm::vec3(x, y, z), glm::vec3(0.0f, yaw, 0.0f), glm::vec3(scale));
}

// One of every model a few steps ahead of the crate, which faces +z at the start.
void placeShowcase() {
    game.trees.push_back(standOnGround(game.modelTree, 10.0f, -112.0f, 0.0f, 18.0f, 0.0f));
    // Where an eye hangs from its tree: 20 up and 9 towards -x of the base.
    const float treeBase = game.terrain->heightAt(10.0f, -112.0f);
    game.trees.push_back(new Entity(game.modelEyeball, glm::vec3(1.0f, treeBase + 20.0f, -112.0f),
                                    glm::vec3(30.0f, 200.0f, 0.0f), glm::vec3(0.4f)));
    game.grass.push_back(standOnGround(game.modelGrass, 3.0f, -133.0f, 0.0f, 1.0f, 0.0f));
    game.coins.push_back(standOnGround(game.modelCoin, -3.0f, -135.0f, 1.0f, 0.08f, 30.0f));
    game.boat->setPosition(glm::vec3(-9.0f, game.terrain->heightAt(-9.0f, -128.0f), -128.0f));
    game.round.coinsCollected = 10;
    game.camera->distance = 20.0f;
    game.camera->pitch = -12.0f;
}

// The crate stands in front of the eye on the tree at (-43, -132), facing it across the cone
// the eye throws onto the ground.
void placeNearTheCones() {
    const float x = -50.0f;
    const float z = -90.0f;
    game.player->setPosition(glm::vec3(x, game.terrain->heightAt(x, z), z));
    game.player->setRotation(glm::vec3(0.0f, 180.0f, 0.0f));
    game.camera->distance = 20.0f;
    game.camera->pitch = -6.0f;
}

// The crate where the eye's gaze meets the ground, seen by it at the next frame.
void placeInTheCone(const Eye& eye) {
    glm::vec3 point = eye.getPosition();
    const glm::vec3 gaze = glm::normalize(eye.getLight().direction);
    while (point.y > game.terrain->heightAt(point.x, point.z)) {
        point += 0.25f * gaze;
    }
    game.player->setPosition(point);
    game.camera->distance = 20.0f;
}

// The start with a coin on the ground ahead and an eye hung over the ground beside it, looking
// down, the bay beyond: the scene the quality levels are compared on.
void placeLevelsScene() {
    const glm::vec3 crate = game.player->getPosition();
    const auto ground = [](float x, float z) { return glm::vec3(x, game.terrain->heightAt(x, z), z); };
    game.coins.front()->setPosition(ground(crate.x - 4.0f, crate.z + 14.0f) + glm::vec3(0.0f, 1.0f, 0.0f));
    Eye* eye = game.eyes.front();
    const glm::vec3 lit = ground(crate.x + 7.0f, crate.z + 16.0f);
    eye->setPosition(lit + glm::vec3(0.0f, 14.0f, 2.0f));
    eye->setDirection(glm::normalize(lit - eye->getPosition()));
}

// The crate dropped onto the lift at its upper end; the platform takes it on as it lands.
void placeOnTheLift() {
    game.player->setPosition(glm::vec3(kLiftRun.x, kLiftRun.y + 0.5f, kLiftRun.z));
    game.player->setRotation(glm::vec3(0.0f, -90.0f, 0.0f));
    game.camera->distance = 14.0f;
    game.camera->pitch = -25.0f;
}

// Walks the player from a point on land along a heading until the ground would drop below the
// given height above the sea (negative: wading), facing along the line, and sets the camera.
void standAtShore(float x, float z, float headingDegrees, float aboveSea, float pitch, float distance) {
    const float heading = headingDegrees * kDegreesToRadians;
    const float dx = std::sin(heading);
    const float dz = std::cos(heading);
    const float dry = game.water->getHeight() + aboveSea;
    while (game.terrain->heightAt(x + dx, z + dz) > dry) {
        x += dx;
        z += dz;
    }
    game.player->setPosition(glm::vec3(x, game.terrain->heightAt(x, z), z));
    game.player->setRotation(glm::vec3(0.0f, headingDegrees, 0.0f));
    game.camera->pitch = pitch;
    game.camera->distance = distance;
}

// The crate waiting on a waiting place, facing the disc's stop; the program runs on (the crate
// idle at the start, the eyes not looking) until the disc is about to come, or has just left
// (east landing: the ferry starts there).
void lookAtAWaitingPlace(GameDriver& driver, GroundPoint place, GroundPoint stop, double until) {
    game.switches.cheat = true;
    while (driver.getClock() < until) {
        driver.stepHeadless(1, 0.5);
    }
    game.switches.cheat = false;
    const glm::vec2 landward = glm::normalize(glm::vec2(place.x - stop.x, place.z - stop.z));
    const float x = place.x;
    const float z = place.z;
    game.player->setPosition(glm::vec3(x, game.terrain->heightAt(x, z), z));
    game.player->setRotation(glm::vec3(0.0f, std::atan2(-landward.x, -landward.y) * kRadiansToDegrees, 0.0f));
    game.camera->distance = 9.0f;
    game.camera->pitch = -35.0f;
}

// Ten coins collected and the crate beside the boat.
void placeWinnerAtTheBoat() {
    game.round.coinsCollected = 10;
    const glm::vec3 boat = game.boat->getPosition();
    game.player->setPosition(glm::vec3(boat.x + 6.0f, game.terrain->heightAt(boat.x + 6.0f, boat.z), boat.z));
}

// The shadows fall towards -x and -z; the camera looks across them, along (-1, 0, 1), so
// they stretch to the right of the crate and of a tree standing ahead.
void placeShadowCasters() {
    game.player->setRotation(glm::vec3(0.0f, -45.0f, 0.0f));
    game.trees.push_back(standOnGround(game.modelTree, -7.0f, -126.0f, 0.0f, 18.0f, 0.0f));
    game.camera->distance = 12.0f;
    game.camera->pitch = -30.0f;
}

// One picture the tool can take: what is set up after start-up, and how many frames run before
// the picture is read.
struct Scenario {
    const char* name;
    const char* shows;
    void (*setUp)(GameDriver& driver);
    int frames;
};

const Scenario kScenarios[] = {
    {"behind", "the start, behind the crate", [](GameDriver&) {}, 2},
    {"hide", "hiding and looking around",
     [](GameDriver& driver) {
         driver.pressMouse(GLFW_MOUSE_BUTTON_RIGHT);
         for (int i = 1; i <= 8; ++i) {
             driver.moveCursor(400.0 + i * 150.0, 300.0 - i * 8.0);
             driver.step(1);
         }
     },
     2},
    {"wireframe", "F3", [](GameDriver& driver) { driver.tap(GLFW_KEY_F3); }, 2},
    {"walk", "a few steps and a jump",
     [](GameDriver& driver) {
         driver.press(GLFW_KEY_W);
         driver.step(12);
         driver.press(GLFW_KEY_SPACE);
         driver.step(3);
         driver.release(GLFW_KEY_SPACE);
         driver.release(GLFW_KEY_W);
     },
     2},
    {"showcase", "one of every model near the start, seen from above", [](GameDriver&) { placeShowcase(); },
     2},
    {"levels", "a coin and an eye's cone ahead of the start, the bay beyond (the quality levels' scene)",
     [](GameDriver&) { placeLevelsScene(); }, 1},
    {"eyes", "the cone of the eye on the tree west of the start, on open ground",
     [](GameDriver&) { placeNearTheCones(); }, 2},
    // Ten frames more than the others: the lift carries the crate a little way.
    {"platform", "the crate riding the lift near the start, the slide beside it",
     [](GameDriver&) { placeOnTheLift(); }, 12},
    {"sea", "the bay ahead of the start, seen from its shore",
     [](GameDriver&) { standAtShore(0.0f, -120.0f, 0.0f, 0.5f, -14.0f, 9.0f); }, 2},
    {"moon", "the open sea and the sky towards the moon, from the west coast",
     [](GameDriver&) { standAtShore(-150.0f, -60.0f, -90.0f, -1.0f, -8.0f, 7.0f); }, 2},
    // The help pauses the game: one frame, the paused picture.
    {"help", "F1: the player's page", [](GameDriver& driver) { driver.tap(GLFW_KEY_F1); }, 1},
    {"help-inspection", "F1 twice: the inspection page",
     [](GameDriver& driver) {
         driver.tap(GLFW_KEY_F1);
         driver.tap(GLFW_KEY_F1);
     },
     1},
    // One frame: the paused picture is drawn once, then the loop only waits.
    {"pause", "P: the paused picture with the menu", [](GameDriver& driver) { driver.tap(GLFW_KEY_P); }, 1},
    {"menu", "the menu with relaxed chosen for the next game",
     [](GameDriver& driver) {
         driver.tap(GLFW_KEY_P);
         driver.tap(GLFW_KEY_DOWN);
         driver.tap(GLFW_KEY_DOWN);
         driver.tap(GLFW_KEY_RIGHT);
     },
     1},
    {"first-run", "the first run's difficulty choice", [](GameDriver&) { openFirstRunChoice(); }, 1},
    {"relaxed", "the relaxed game's word under the coin counter",
     [](GameDriver&) { game.difficulty = Difficulty::Relaxed; }, 2},
    {"pad-removed", "the gamepad in use pulled out: the paused picture with its message",
     [](GameDriver& driver) {
         driver.connectGamepad();
         driver.step(1);
         driver.removeGamepad();
     },
     1},
    {"boat", "the tenth coin taken: the boat has come",
     [](GameDriver&) {
         game.round.coinsCollected = 9;
         game.coins.at(0)->setPosition(game.player->getPosition());
     },
     2},
    {"volume", "the sound level after -", [](GameDriver& driver) { driver.tap(GLFW_KEY_MINUS); }, 2},
    {"stats", "F6, F7, F8: frame rate, triangles, objects",
     [](GameDriver& driver) {
         driver.tap(GLFW_KEY_F6);
         driver.tap(GLFW_KEY_F7);
         driver.tap(GLFW_KEY_F8);
     },
     2},
    {"status", "a switch's message", [](GameDriver& driver) { driver.tap(GLFW_KEY_F10); }, 2},
    {"won", "ten coins at the boat", [](GameDriver&) { placeWinnerAtTheBoat(); }, 2},
    {"lost", "seen by an eye", [](GameDriver&) { placeInTheCone(*game.eyes.at(6)); }, 2},
    {"drowned", "in the sea", [](GameDriver&) { game.player->drowned = true; }, 2},
    {"shadows", "the crate and a tree casting their shadows, seen across the light",
     [](GameDriver&) { placeShadowCasters(); }, 2},
    {"waiting-lift", "the waiting place on the lift shore, the lift coming down",
     [](GameDriver& driver) {
         lookAtAWaitingPlace(driver, kLiftWaitingPlace, {kLiftRun.x, kLiftRun.z}, 7.0);
     },
     2},
    {"waiting-east", "the waiting place at the east ferry landing, the ferry leaving",
     [](GameDriver& driver) {
         lookAtAWaitingPlace(driver, kEastLandingWaitingPlace, {kFerryRun.x, kFerryRun.z}, 0.0);
     },
     30},
    {"waiting-west", "the waiting place at the west ferry landing, the ferry coming",
     [](GameDriver& driver) {
         lookAtAWaitingPlace(driver, kWestLandingWaitingPlace, {kFerryRun.farEnd, kFerryRun.z}, 88.0);
     },
     2},
    {"warning", "the relaxed game: an eye's amber cone on the crate before it catches it",
     [](GameDriver&) {
         game.difficulty = Difficulty::Relaxed;
         placeInTheCone(*game.eyes.at(6));
     },
     2},
};

const Scenario* findScenario(const std::string& name) {
    for (const Scenario& scenario : kScenarios) {
        if (name == scenario.name) {
            return &scenario;
        }
    }
    return nullptr;
}

void printUsage(std::ostream& out) {
    out << "usage: umbra-screenshot [--quality full|high|medium|low] <scenario> <output.png> [width height]\n"
           "scenarios:\n";
    for (const Scenario& scenario : kScenarios) {
        out << "  " << std::left << std::setw(13) << scenario.name << scenario.shows << "\n";
    }
}

bool savePng(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3) != 0;
}

} // namespace

int main(int argc, char** argv) {
    QualityLevel quality = QualityLevel::Full;
    if (argc >= 3 && std::string(argv[1]) == "--quality") {
        if (!qualityLevelNamed(argv[2], quality)) {
            std::cerr << "--quality takes full, high, medium or low\n";
            printUsage(std::cerr);
            return 2;
        }
        argv += 2;
        argc -= 2;
    }
    const Scenario* scenario = argc >= 3 ? findScenario(argv[1]) : nullptr;
    if (scenario == nullptr) {
        if (argc >= 3) {
            std::cerr << "unknown scenario " << argv[1] << "\n";
        }
        printUsage(std::cerr);
        return 2;
    }
    startWindowedGame(argc > 4 ? std::atoi(argv[3]) : 960, argc > 4 ? std::atoi(argv[4]) : 540, quality);
    // The clock as the program would read it a moment after start-up: the first frame's step
    // counts from GLFW's start.
    GameDriver driver;
    driver.setClock(1.0);
    driver.step(2);
    scenario->setUp(driver);
    driver.step(scenario->frames);

    const bool saved = savePng(argv[2], game.screenWidth, game.screenHeight);
    shutdown();
    if (!saved) {
        std::cerr << "could not write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
