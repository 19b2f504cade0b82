#include "app/GameFlow.hpp"

#include "app/Camera.hpp"
#include "app/GameState.hpp"
#include "app/HelpText.hpp"
#include "app/Hints.hpp"
#include "app/Input.hpp"
#include "app/Pause.hpp"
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
// The lost messages' red, light enough to read on their dark panel over a red cone.
constexpr glm::vec3 kMessageRed{1.0f, 0.35f, 0.3f};
constexpr glm::vec3 kAmber{1.0f, 0.55f, 0.0f};
constexpr glm::vec3 kGreen{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kCoinYellow{0.9f, 0.9f, 0.2f};

constexpr float kSmallText = 0.25f;
constexpr float kEndPanelOpacity = 0.8f;

// The end messages show every frame until the restart; made once, they cost those frames no
// allocation.
const std::string kWonMessage = "You've Won!!!";
const std::string kLostMessage = "You've Lost!!! ";
const std::string kDrownedMessage = "You can't swim!";
const std::string kSeenMessage = "You've been detected by an eye!";

// The first end of a game fixes the time the restart counts from.
void markEnd() {
    if (game.endTime == 0.0) {
        game.endTime = gameTime();
    }
}

bool endMessageShownLongEnough() {
    return gameTime() - game.endTime > kEndMessageSeconds;
}

int secondsToNewGame() {
    const double left = kEndMessageSeconds - (gameTime() - game.endTime);
    return std::max(1, static_cast<int>(std::ceil(left)));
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
    if (game.soundSystem) {
        game.soundSystem->playPickup();
    }
    if (game.coinsCollected == kCoinsNeeded) {
        game.boatArrivalTime = gameTime();
    }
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

void reviewConesBeforeInput() {
    if (game.cheat || !game.player) {
        return;
    }
    Player& player = *game.player;
    const float grace = detectionGrace();
    bool watched = false;
    for (Eye* eye : game.eyes) {
        // No time passes here: an eye still watches the crate only if its cone, where it points
        // now, still holds it.
        const bool inCone = isInCone(eye->getPosition(), eye->getLight(), player.getPosition());
        eye->watchesCrate = inCone && eye->sawCrateFor >= grace;
        watched = watched || eye->watchesCrate;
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
    game.gameStartTime = -1.0;
    game.boatArrivalTime = -1.0;
    startHintsOfNewGame();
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
    // A difficulty chosen in the menu during the game holds from the new one.
    if (game.difficultyChangePending) {
        game.difficulty = game.nextDifficulty;
        game.difficultyChangePending = false;
    }
    resetGame();
    createPlayerAndCoins();
    if (game.camera) {
        game.camera->player = game.player;
    }
    takeHeldControls();
}

namespace {

// Written every frame, each into storage of its own.
HudLineBuffer hud;
HudLineBuffer endOfGame;

void writeHudLines(unsigned int triangles) {
    const float width = static_cast<float>(game.screenWidth);
    const float height = static_cast<float>(game.screenHeight);
    // The counter grows and shrinks with the window; the small texts keep at least their size.
    const float u = layoutScale(game.screenWidth, game.screenHeight);
    const float f = smallTextFactor(game.screenWidth, game.screenHeight);
    const float small = kSmallText * f;
    hud.clear();
    hud.addFormatted(width - 150.0f * u, height - 60.0f * u, kCoinYellow, 1.0f * u, "%d/%d",
                     game.coinsCollected, kCoinsNeeded);
    if (game.difficulty == Difficulty::Relaxed) {
        // Which game runs, in a word under the counter; it keeps at least the small texts' size.
        hud.add(width - 150.0f * u, height - 60.0f * u - 26.0f * std::max(u, 0.5f), 0.4f * std::max(u, 0.5f),
                kCoinYellow)
            .text.assign("relaxed");
    }
    if (game.showHelp) {
        addHelpLines(hud, game.screenWidth, game.screenHeight);
    }
    const float now = static_cast<float>(gameTime());
    // F1 sets no duration: the message goes at once, also while the help holds the game's time.
    if (game.statusDuration > 0.0f && game.statusDuration >= now - game.statusTime) {
        hud.add(10.0f * f, height - 72.0f * f, small, kWhite).text.assign(game.statusMessage);
    }
    if (game.showFps) {
        const char* const level = qualityName(game.quality);
        const char* const automatic = game.autoQuality ? " (auto)" : "";
        if (game.frameRate.known()) {
            char rate[16];
            FrameRate::format(game.frameRate.perSecond(), rate, sizeof rate);
            hud.addFormatted(10.0f * f, height - 20.0f * f, kWhite, small, "fps: %s  quality: %s%s", rate,
                             level, automatic);
        } else {
            // The frame rate shows once a second of frames has been seen.
            hud.addFormatted(10.0f * f, height - 20.0f * f, kWhite, small, "quality: %s%s", level, automatic);
        }
    }
    if (game.showTriangles) {
        hud.addFormatted(10.0f * f, height - 33.0f * f, kWhite, small, "triangles: %u", triangles);
    }
    if (game.frustumCulling) {
        hud.addFormatted(10.0f * f, height - 46.0f * f, kWhite, small, "objects drawn: %d",
                         game.objectsDrawn);
        hud.addFormatted(10.0f * f, height - 59.0f * f, kWhite, small, "objects total: %d",
                         game.objectsTotal);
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
        drawHudLine(line);
    }
}

EndOfGameMessages updateEndOfGame() {
    EndOfGameMessages messages;
    if (checkWin() || game.won) {
        markEnd();
        messages.won = true;
        messages.secondsToNewGame = secondsToNewGame();
        if (endMessageShownLongEnough()) {
            restartGame();
        }
    }
    // After a restart for the win the new game has not lost.
    if (lost()) {
        markEnd();
        messages.lost = true;
        messages.drowned = game.player && game.player->hasDrowned();
        messages.secondsToNewGame = secondsToNewGame();
        if (endMessageShownLongEnough()) {
            restartGame();
        }
    }
    return messages;
}

const HudLineBuffer& endOfGameLines(const EndOfGameMessages& messages, int width, int height) {
    endOfGame.clear();
    if (!messages.won && !messages.lost) {
        return endOfGame;
    }
    const float u = layoutScale(width, height);
    // The countdown keeps at least the size of the small texts, as the pause screen's keys do.
    const float countdownScale = 0.5f * std::max(u, 0.5f);
    char countdown[32];
    std::snprintf(countdown, sizeof countdown, "New game in %d", messages.secondsToNewGame);
    if (messages.won) {
        endOfGame.add(0.0f, 0.0f, 3.0f * u, kGreen).text.assign(kWonMessage);
    }
    if (messages.lost) {
        endOfGame.add(0.0f, 0.0f, 2.0f * u, kMessageRed).text.assign(kLostMessage);
        endOfGame.add(0.0f, 0.0f, 1.0f * u, kMessageRed)
            .text.assign(messages.drowned ? kDrownedMessage : kSeenMessage);
    }
    endOfGame.add(0.0f, 0.0f, countdownScale, kWhite).text.assign(countdown);

    // Each line takes its font's height and a quarter more; the block is centred on the middle.
    constexpr float kFontPixels = 48.0f;
    constexpr float kLineAdvance = 1.25f;
    float total = 0.0f;
    for (const HudLine& line : endOfGame) {
        total += kFontPixels * kLineAdvance * line.scale;
    }
    const float centreX = 0.5f * static_cast<float>(width);
    float top = 0.5f * static_cast<float>(height) + 0.5f * total;
    glm::vec2 lowerLeft(static_cast<float>(width), static_cast<float>(height));
    glm::vec2 upperRight(0.0f);
    for (std::size_t i = 0; i < endOfGame.size(); ++i) {
        HudLine& line = endOfGame[i];
        line.y = top - kFontPixels * line.scale;
        top -= kFontPixels * kLineAdvance * line.scale;
        if (game.text) {
            line.x = centredPen(*game.text, line.text, line.scale, centreX);
            const TextPanel ink = panelAround(*game.text, line, 0.0f, 0.0f);
            lowerLeft = glm::min(lowerLeft, ink.lowerLeft);
            upperRight = glm::max(upperRight, ink.upperRight);
        }
    }
    const float margin = 16.0f * std::max(u, 0.5f);
    endOfGame[0].panel = {lowerLeft - glm::vec2(margin), upperRight + glm::vec2(margin), kEndPanelOpacity};
    return endOfGame;
}

void drawEndOfGame(const EndOfGameMessages& messages) {
    for (const HudLine& line : endOfGameLines(messages, game.screenWidth, game.screenHeight)) {
        drawHudLine(line);
    }
}

void showEndOfGame() {
    drawEndOfGame(updateEndOfGame());
}
