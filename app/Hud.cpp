#include "app/Hud.hpp"

#include "app/Clock.hpp"
#include "app/GameState.hpp"
#include "app/HelpText.hpp"
#include "render/QualityLevel.hpp"
#include "render/Text2D.hpp"
#include "world/IslandPlaces.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
// The lost messages' red, light enough to read on their dark panel over a red cone.
constexpr glm::vec3 kMessageRed{1.0f, 0.35f, 0.3f};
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
                     game.round.coinsCollected, kCoinsNeeded);
    if (game.difficulty == Difficulty::Relaxed) {
        // Which game runs, in a word under the counter; it keeps at least the small texts' size.
        hud.add(width - 150.0f * u, height - 60.0f * u - 26.0f * std::max(u, 0.5f), 0.4f * std::max(u, 0.5f),
                kCoinYellow)
            .text.assign("relaxed");
    }
    if (game.help.showHelp) {
        addHelpLines(hud, game.screenWidth, game.screenHeight);
    }
    const float now = static_cast<float>(gameTime());
    // F1 sets no duration: the message goes at once, also while the help holds the game's time.
    if (game.status.statusDuration > 0.0f && game.status.statusDuration >= now - game.status.statusTime) {
        hud.add(10.0f * f, height - 72.0f * f, small, kWhite).text.assign(game.status.statusMessage);
    }
    if (game.switches.showFps) {
        const char* const level = qualityName(game.quality);
        const char* const automatic = game.autoQuality ? " (auto)" : "";
        if (game.timing.frameRate.known()) {
            char rate[16];
            FrameRate::format(game.timing.frameRate.perSecond(), rate, sizeof rate);
            hud.addFormatted(10.0f * f, height - 20.0f * f, kWhite, small, "fps: %s  quality: %s%s", rate,
                             level, automatic);
        } else {
            // The frame rate shows once a second of frames has been seen.
            hud.addFormatted(10.0f * f, height - 20.0f * f, kWhite, small, "quality: %s%s", level, automatic);
        }
    }
    if (game.switches.showTriangles) {
        hud.addFormatted(10.0f * f, height - 33.0f * f, kWhite, small, "triangles: %u", triangles);
    }
    if (game.switches.frustumCulling) {
        hud.addFormatted(10.0f * f, height - 46.0f * f, kWhite, small, "objects drawn: %d",
                         game.statistics.objectsDrawn);
        hud.addFormatted(10.0f * f, height - 59.0f * f, kWhite, small, "objects total: %d",
                         game.statistics.objectsTotal);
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
