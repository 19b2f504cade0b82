#include "tools/soak/RestartSoak.hpp"

#include "app/GameState.hpp"
#include "render/SpotLight.hpp"
#include "render/Terrain.hpp"
#include "tools/driver/GameDriver.hpp"
#include "world/Entity.hpp"
#include "world/Eye.hpp"
#include "world/Player.hpp"

#include <GLFW/glfw3.h>
#include <glm/glm.hpp>

#include <fstream>
#include <optional>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count of the bytes its allocator has handed out and not got back.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

constexpr float kWaterHeight = -2.0f;
constexpr float kDrowningDepth = -4.1f; // a player of height scale 1 below this has drowned

// Open sea on every side of the island, away from the ferry's crossing; the first one deep
// enough is used.
constexpr glm::vec2 kSeaPoints[] = {{0.0f, 280.0f}, {280.0f, 0.0f}, {-280.0f, 0.0f}, {0.0f, -290.0f}};

float groundAt(float x, float z) {
    return game.terrain->heightAt(x, z);
}

void putPlayer(glm::vec3 place) {
    game.player->setPosition(place);
}

std::optional<glm::vec3> seaFloor() {
    for (const glm::vec2 point : kSeaPoints) {
        const float floor = groundAt(point.x, point.y);
        if (floor < kDrowningDepth) {
            return glm::vec3(point.x, floor, point.y);
        }
    }
    return std::nullopt;
}

// Where an eye's gaze, the axis of its cone, first meets dry ground.
std::optional<glm::vec3> gazeOnLand(const Eye& eye) {
    const glm::vec3 axis = glm::normalize(eye.getLight().direction);
    for (float along = 0.0f; along < 400.0f; along += 0.25f) {
        const glm::vec3 p = eye.getPosition() + along * axis;
        const float ground = groundAt(p.x, p.z);
        if (p.y <= ground) {
            if (ground <= kWaterHeight) {
                return std::nullopt;
            }
            return glm::vec3(p.x, ground, p.z);
        }
    }
    return std::nullopt;
}

std::string setUpDrowning(GameDriver& driver) {
    const std::optional<glm::vec3> sea = seaFloor();
    if (!sea) {
        return "no open sea deep enough to drown in";
    }
    putPlayer(*sea);
    driver.stepHeadless();
    return game.player->hasDrowned() ? "" : "the player on the sea floor did not drown";
}

std::string setUpDetection(GameDriver& driver) {
    for (const Eye* eye : game.eyes) {
        if (const std::optional<glm::vec3> gaze = gazeOnLand(*eye)) {
            putPlayer(*gaze);
            driver.stepHeadless();
            return game.round.detected ? "" : "the player where an eye looks was not detected";
        }
    }
    return "no eye looks at dry ground";
}

// Hidden from the eyes, the player is put on every coin in turn, and the game's pickup takes
// it; then beside the boat, which wins.
std::string setUpWin(GameDriver& driver) {
    driver.pressMouse(GLFW_MOUSE_BUTTON_RIGHT);
    int frames = 0;
    while (!game.coins.empty() && frames++ < 40) {
        putPlayer(game.coins.front()->getPosition());
        driver.stepHeadless();
    }
    const bool allCoins = game.round.coinsCollected == 10;
    if (allCoins) {
        const glm::vec3 beside = game.boat->getPosition() + glm::vec3(6.0f, 0.0f, 0.0f);
        putPlayer({beside.x, groundAt(beside.x, beside.z), beside.z});
        driver.stepHeadless();
    }
    driver.releaseMouse(GLFW_MOUSE_BUTTON_RIGHT);
    if (!allCoins) {
        return "the pickup took " + std::to_string(game.round.coinsCollected) + " coins";
    }
    return game.round.won ? "" : "ten coins at the boat did not win";
}

} // namespace

std::string playToRestart(GameDriver& driver, GameEnd end) {
    std::string fault;
    switch (end) {
    case GameEnd::Drowned:
        fault = setUpDrowning(driver);
        break;
    case GameEnd::SeenByAnEye:
        fault = setUpDetection(driver);
        break;
    case GameEnd::Won:
        fault = setUpWin(driver);
        break;
    }
    if (!fault.empty()) {
        return fault;
    }
    if (game.round.endTime == 0.0) {
        return "the game did not note its end";
    }
    // The end message stays five seconds; the first frame after that starts the new game.
    driver.setClock(game.round.endTime + 5.5);
    driver.stepHeadless();
    const bool fresh = game.round.endTime == 0.0 && !game.round.won && !game.round.detected &&
                       game.round.coinsCollected == 0 && game.player && !game.player->hasDrowned() &&
                       !game.player->caught;
    return fresh ? "" : "no fresh game after the end";
}

GameEnd nthEnd(int n) {
    static constexpr GameEnd kRound[] = {GameEnd::Drowned, GameEnd::SeenByAnEye, GameEnd::Won};
    return kRound[n % 3];
}

std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
