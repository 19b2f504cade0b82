#include "app/GameFlow.hpp"

#include "app/Camera.hpp"
#include "app/Clock.hpp"
#include "app/GameState.hpp"
#include "app/Input.hpp"
#include "audio/SoundSystem.hpp"
#include "render/SpotLight.hpp"
#include "render/Text2D.hpp"
#include "world/Angles.hpp"
#include "world/Entity.hpp"
#include "world/Eye.hpp"
#include "world/IslandPlaces.hpp"
#include "world/Player.hpp"
#include "world/WorldPopulation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kCoinReach = 2.5f;
constexpr float kBoatReach = 12.0f;
constexpr double kEndMessageSeconds = 5.0;

constexpr glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
constexpr glm::vec3 kRed{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kAmber{1.0f, 0.55f, 0.0f};
constexpr glm::vec3 kGreen{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kCoinYellow{0.9f, 0.9f, 0.2f};

constexpr float kSmallText = 0.25f;
constexpr float kLineSpacing = 13.0f;

// The runs of spaces line the arrows up in the game's font.
const char* const kHelp[] = {
    "Hi, seems you need some help...",
    "CONTROLS:",
    "ESC                  -> exit game",
    "W,A,S,D           -> move",
    "SPACE             -> jump",
    "RMT                 -> hide, look around",
    "Mouse Wheel  -> zoom in/out",
    "F1                    -> Help",
    "F2                    -> Frame Dependency ON/OFF",
    "F3                    -> Wireframe ON/OFF",
    "F4                    -> Texture Sampling LINEAR/NEAREST",
    "F5                    -> MIPMAP Sampling LINEAR/NEAREST/OFF",
    "F6                    -> Fps ON/OFF",
    "F7                    -> Triangle Count ON/OFF",
    "F8                    -> Frustum Culling ON/OFF",
    "F9                    -> Transparency ON/OFF",
    "F10                   -> Cheat ON/OFF",
    "Your goal is to escape the island without being spottet by the eyes",
    "hanging down the trees. If a light is looking in your direction you",
    "have to hide to not be spotted.",
    "To escape the island just find and collect the coins on the ground.",
    "You can check the amount of collected coins (the amount of necessary",
    "coins) in the right top corner of the screen.",
    "If you've collected enough coins just walk to the boat on the beach,",
    "it will appear if you've selected the coins.",
    "If you have made it that far, congrats! You've won the game...",
    "Arguments: width(int), height(int), title(string), fps(int), fullscreen(0/1)",
};

void drawText(const std::string& text, float x, float y, float scale, glm::vec3 colour) {
    if (game.text) {
        game.text->renderText(text, x, y, scale, colour);
    }
}

void drawLine(const HudLine& line) {
    drawText(line.text, line.x, line.y, line.scale, line.colour);
}

// The end messages show every frame until the restart; made once, they cost those frames no
// allocation.
const std::string kWonMessage = "You've Won!!!";
const std::string kLostMessage = "You've Lost!!! ";
const std::string kDrownedMessage = "You can't swim!";
const std::string kSeenMessage = "You've been detected by an eye!";

// The first end of a game fixes the time the restart counts from.
void markEnd() {
    if (game.endTime == 0.0) {
        game.endTime = clockNow();
    }
}

bool endMessageShownLongEnough() {
    return clockNow() - game.endTime > kEndMessageSeconds;
}

// A player can be caught without an eye's test seeing it, by moving, turning or jumping while
// the last test had it in a cone; it cannot move any more, so that game is lost too.
bool lost() {
    return game.detected || (game.player && (game.player->hasDrowned() || game.player->caught));
}

// In the relaxed game an eye has to see the crate this long, without a break, before it catches
// it: a person who sees the cone turn amber has time to hide. The normal game catches at once.
constexpr float kRelaxedGraceSeconds = 0.75f;

float detectionGrace() {
    return game.difficulty == Difficulty::Relaxed ? kRelaxedGraceSeconds : 0.0f;
}

void soundTheAlarm() {
    if (!game.alarmPlaying) {
        if (game.soundSystem) {
            game.soundSystem->playSiren();
        }
        game.alarmPlaying = true;
    }
    game.detected = true;
}

// The eye's cone stays red until the next game, so the player sees which eye it was.
void catchBy(Eye& eye) {
    eye.caughtCrate = true;
    eye.setDiffuse(kRed);
    soundTheAlarm();
}

} // namespace

void collectCoins() {
    if (!game.player) {
        return;
    }
    const glm::vec3 player = game.player->getPosition();
    const auto reached = std::find_if(game.coins.begin(), game.coins.end(), [&](const Entity* coin) {
        return glm::distance(player, coin->getPosition()) < kCoinReach;
    });
    if (reached == game.coins.end()) {
        return;
    }
    delete *reached;
    game.coins.erase(reached);
    ++game.coinsCollected;
}

bool isInCone(glm::vec3 apex, const SpotLight& light, glm::vec3 point) {
    const glm::vec3 towardsPoint = glm::normalize(point - apex);
    const glm::vec3 axis = glm::normalize(light.direction);
    return glm::dot(axis, towardsPoint) >= std::cos(light.outerAngle * kDegreesToRadians);
}

void checkEyes() {
    if (game.cheat || !game.player) {
        return;
    }
    Player& player = *game.player;
    // A move, turn or jump under the eyes that watched the crate at the last test gave it away:
    // those eyes caught it, with the same signs as when a test sees it.
    if (player.caught && !game.detected) {
        for (Eye* eye : game.eyes) {
            if (eye->watchesCrate) {
                catchBy(*eye);
            }
        }
        soundTheAlarm();
    }
    const float grace = detectionGrace();
    bool watched = false;
    for (Eye* eye : game.eyes) {
        const bool inCone = isInCone(eye->getPosition(), eye->getLight(), player.getPosition());
        eye->sawCrateFor = inCone && !player.hiding ? eye->sawCrateFor + game.deltaTime : 0.0f;
        eye->watchesCrate = inCone && eye->sawCrateFor >= grace;
        watched = watched || eye->watchesCrate;
        if (eye->caughtCrate) {
            continue;
        }
        // Over a hiding crate the light keeps its colour.
        if (!inCone) {
            eye->setDiffuse(kWhite);
        } else if (!player.hiding && eye->watchesCrate) {
            player.caught = true;
            catchBy(*eye);
        } else if (!player.hiding) {
            eye->setDiffuse(kAmber); // it has seen the crate: hide now
        }
    }
    player.inCone = watched;
}

bool checkWin() {
    if (game.coinsCollected < kCoinsNeeded || !game.player || !game.boat) {
        return false;
    }
    const glm::vec3 player = game.player->getPosition();
    const glm::vec3 boat = game.boat->getPosition();
    if (glm::length(glm::vec2(player.x - boat.x, player.z - boat.z)) >= kBoatReach) {
        return false;
    }
    game.won = true;
    game.player->escaped = true;
    return true;
}

void resetGame() {
    game.coinsCollected = 0;
    game.won = false;
    game.detected = false;
    game.endTime = 0.0;
    game.alarmPlaying = false;
    for (Eye* eye : game.eyes) {
        eye->sawCrateFor = 0.0f;
        eye->watchesCrate = false;
        eye->caughtCrate = false;
    }
    for (Entity* coin : game.coins) {
        delete coin;
    }
    game.coins.clear();
    delete game.player;
    game.player = nullptr;
}

void restartGame() {
    resetGame();
    createPlayerAndCoins();
    if (game.camera) {
        game.camera->player = game.player;
    }
    takeHeldControls();
}

namespace {

// The HUD's lines are written every frame into the same storage: once every line has been
// shown, a frame allocates nothing for them.
class HudLineBuffer {
public:
    void clear() { used = 0; }

    // The next line at its place; the caller writes its text.
    std::string& add(float x, float y, float scale, glm::vec3 colour) {
        if (used == lines.size()) {
            // Room for the longest help line, so that a text that grows (a counter gaining a
            // digit) never needs new storage.
            lines.emplace_back().text.reserve(longestLine);
        }
        HudLine& line = lines[used++];
        line.x = x;
        line.y = y;
        line.scale = scale;
        line.colour = colour;
        return line.text;
    }

    template <typename... Values>
    void addFormatted(float x, float y, glm::vec3 colour, float scale, const char* format, Values... values) {
        char text[64];
        std::snprintf(text, sizeof text, format, values...);
        add(x, y, scale, colour).assign(text);
    }

    std::vector<HudLine>::const_iterator begin() const { return lines.begin(); }
    std::vector<HudLine>::const_iterator end() const { return lines.begin() + static_cast<long>(used); }

private:
    static constexpr size_t longestLine = 80;
    std::vector<HudLine> lines;
    size_t used = 0;
};

HudLineBuffer hud;

void writeHudLines(unsigned int triangles) {
    const float width = static_cast<float>(game.screenWidth);
    const float height = static_cast<float>(game.screenHeight);
    const float top = height - 72.0f;
    hud.clear();
    hud.addFormatted(width - 150.0f, height - 60.0f, kCoinYellow, 1.0f, "%d/%d", game.coinsCollected,
                     kCoinsNeeded);
    if (game.showHelp) {
        float y = top;
        for (const char* line : kHelp) {
            hud.add(10.0f, y, kSmallText, kWhite).assign(line);
            y -= kLineSpacing;
        }
    }
    const float now = static_cast<float>(clockNow());
    if (game.statusDuration >= now - game.statusTime) {
        hud.add(10.0f, top, kSmallText, kWhite).assign(game.statusMessage);
    }
    if (game.showFps) {
        // Fixed-point with six decimals, as the standard streams write a float.
        hud.addFormatted(10.0f, height - 20.0f, kWhite, kSmallText, "fps: %.6f",
                         static_cast<double>(1.0f / game.frameTime));
    }
    if (game.showTriangles) {
        hud.addFormatted(10.0f, height - 33.0f, kWhite, kSmallText, "triangles: %u", triangles);
    }
    if (game.frustumCulling) {
        hud.addFormatted(10.0f, height - 46.0f, kWhite, kSmallText, "objects drawn: %d", game.objectsDrawn);
        hud.addFormatted(10.0f, height - 59.0f, kWhite, kSmallText, "objects total: %d", game.objectsTotal);
    }
}

} // namespace

std::vector<HudLine> hudLines(unsigned int triangles) {
    writeHudLines(triangles);
    return std::vector<HudLine>(hud.begin(), hud.end());
}

void drawHud(unsigned int triangles) {
    writeHudLines(triangles);
    for (const HudLine& line : hud) {
        drawLine(line);
    }
}

EndOfGameMessages updateEndOfGame() {
    EndOfGameMessages messages;
    if (checkWin() || game.won) {
        markEnd();
        messages.won = true;
        if (endMessageShownLongEnough()) {
            restartGame();
        }
    }
    // After a restart for the win the new game has not lost.
    if (lost()) {
        markEnd();
        messages.lost = true;
        messages.drowned = game.player && game.player->hasDrowned();
        if (endMessageShownLongEnough()) {
            restartGame();
        }
    }
    return messages;
}

void drawEndOfGame(const EndOfGameMessages& messages) {
    const float middle = static_cast<float>(game.screenHeight / 2);
    if (messages.won) {
        drawText(kWonMessage, 100.0f, middle, 3.0f, kGreen);
    }
    if (messages.lost) {
        drawText(kLostMessage, 100.0f, middle, 2.0f, kRed);
        drawText(messages.drowned ? kDrownedMessage : kSeenMessage, 100.0f, middle - 50.0f, 1.0f, kRed);
    }
}

void showEndOfGame() {
    drawEndOfGame(updateEndOfGame());
}
