#include "app/Overlays.hpp"

#include "app/Clock.hpp"
#include "app/GameState.hpp"
#include "app/Hints.hpp"
#include "app/HudText.hpp"
#include "app/Pause.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr double kStartLineSeconds = 7.0;
constexpr double kBoatMessageSeconds = 5.0;
constexpr double kFadeSeconds = 2.0;
constexpr double kVolumeSeconds = 2.0;

constexpr float kMessageScale = 0.5f;
constexpr float kPausedScale = 2.0f;
constexpr float kPanelOpacity = 0.6f;
constexpr float kDimOpacity = 0.5f;
constexpr float kPanelMarginPerScale = 16.0f; // 8 pixels around a text of scale 0.5
constexpr float kWindowMargin = 10.0f;

const glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
const glm::vec3 kCoinYellow{0.9f, 0.9f, 0.2f};
const glm::vec3 kHintColour{1.0f, 0.85f, 0.45f};

const std::string kStartLine =
    "Collect the ten coins. Hold the right mouse button to hide from the lights. F1: help";
const std::string kBoatMessage = "All ten coins! The boat has come to the beach by the start.";
const std::string kPausedTitle = "Paused";
const std::string kPausedKeys = "P or a click: play on          ESC: quit";
const std::string kMuted = "Sound: off";

HudLineBuffer overlays;

// Opaque until the last seconds of its time, then fading out; 0 outside its time.
float fadingOpacity(double shownSince, double seconds) {
    if (shownSince < 0.0) {
        return 0.0f;
    }
    const double age = gameTime() - shownSince;
    if (age < 0.0 || age >= seconds) {
        return 0.0f;
    }
    return static_cast<float>(std::min(1.0, (seconds - age) / kFadeSeconds));
}

bool volumeShown() {
    return game.volumeShownAt >= 0.0 && clockNow() - game.volumeShownAt < kVolumeSeconds;
}

// A line centred across the window at the given baseline, at the scale wanted unless the
// window is too narrow for it, on a panel of the given opacity.
HudLine& addCentred(std::string_view text, float baseline, float scale, glm::vec3 colour, float opacity,
                    float panelOpacity, int width) {
    const float room = static_cast<float>(width) - 2.0f * (kWindowMargin + kPanelMarginPerScale * scale);
    const TextBounds atOne = measureText(*game.text, text, 1.0f);
    const float fitted =
        fittingFactor(scale, glm::vec2(atOne.right - atOne.left, 0.0f), glm::vec2(room, 0.0f));
    HudLine& line = overlays.add(0.0f, baseline, fitted, colour);
    line.text.assign(text);
    line.x = centredPen(*game.text, text, fitted, 0.5f * static_cast<float>(width));
    line.opacity = opacity;
    if (panelOpacity > 0.0f) {
        line.panel = panelAround(*game.text, line, kPanelMarginPerScale * fitted, panelOpacity);
    }
    return line;
}

void writeVolume(int width, float baseline, float scale) {
    char text[32];
    if (game.muted) {
        addCentred(kMuted, baseline, scale, kWhite, 1.0f, kPanelOpacity, width);
        return;
    }
    std::snprintf(text, sizeof text, "Volume: %d%%", game.volumeLevel * 10);
    addCentred(text, baseline, scale, kWhite, 1.0f, kPanelOpacity, width);
}

} // namespace

void markGameStart() {
    if (game.gameStartTime < 0.0) {
        game.gameStartTime = gameTime();
    }
}

const HudLineBuffer& overlayLines(int width, int height) {
    overlays.clear();
    if (!game.text) {
        return overlays;
    }
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float u = layoutScale(width, height);
    // Messages keep at least the size of the small texts.
    const float messageScale = kMessageScale * std::max(u, 0.5f);

    // The help says all the opening line does, and more; a hint takes the line's place.
    const ShownHint hint = shownHint();
    const float start =
        game.showHelp || !hint.text.empty() ? 0.0f : fadingOpacity(game.gameStartTime, kStartLineSeconds);
    if (start > 0.0f) {
        addCentred(kStartLine, 80.0f * u, messageScale, kWhite, start, kPanelOpacity * start, width);
    }
    if (!game.showHelp && hint.opacity > 0.0f) {
        addCentred(hint.text, 80.0f * u, messageScale * 1.25f, kHintColour, hint.opacity,
                   kPanelOpacity * hint.opacity, width);
    }
    const float boat = fadingOpacity(game.boatArrivalTime, kBoatMessageSeconds);
    if (boat > 0.0f) {
        addCentred(kBoatMessage, h - 160.0f * u, messageScale * 1.5f, kCoinYellow, boat, kPanelOpacity * boat,
                   width);
    }
    // The help pauses the game and stands in the pause screen's place.
    if (game.paused && !game.showHelp) {
        HudLine& title =
            addCentred(kPausedTitle, 0.5f * h + 20.0f * u, kPausedScale * u, kWhite, 1.0f, 0.0f, width);
        // The whole picture dims behind the pause.
        title.panel = {{0.0f, 0.0f}, {w, h}, kDimOpacity};
        addCentred(kPausedKeys, 0.5f * h - 40.0f * u, messageScale, kWhite, 1.0f, 0.0f, width);
    }
    if (volumeShown()) {
        writeVolume(width, h - 60.0f * u, messageScale);
    }
    return overlays;
}

void drawOverlays() {
    for (const HudLine& line : overlayLines(game.screenWidth, game.screenHeight)) {
        drawHudLine(line);
    }
}

double secondsUntilTimedTextGoes() {
    return volumeShown() ? kVolumeSeconds - (clockNow() - game.volumeShownAt) : 0.0;
}
