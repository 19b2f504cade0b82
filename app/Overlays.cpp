#include "app/Overlays.hpp"

#include "app/Clock.hpp"
#include "app/GameState.hpp"
#include "app/Hints.hpp"
#include "app/HudText.hpp"
#include "app/Menu.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr double kStartLineSeconds = 7.0;
constexpr double kBoatMessageSeconds = 5.0;
constexpr double kFadeSeconds = 2.0;
constexpr double kVolumeSeconds = 2.0;

constexpr float kMessageScale = 0.5f;
constexpr float kPanelOpacity = 0.6f;
constexpr float kPanelMarginPerScale = 16.0f; // 8 pixels around a text of scale 0.5
constexpr float kWindowMargin = 10.0f;

const glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
const glm::vec3 kCoinYellow{0.9f, 0.9f, 0.2f};
const glm::vec3 kHintColour{1.0f, 0.85f, 0.45f};

const std::string kStartLine =
    "Collect the ten coins. Hold the right mouse button to hide from the lights. F1: help";
const std::string kBoatMessage = "All ten coins! The boat has come to the beach by the start.";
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
    return game.sound.volumeShownAt >= 0.0 && clockNow() - game.sound.volumeShownAt < kVolumeSeconds;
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
    if (game.sound.muted) {
        addCentred(kMuted, baseline, scale, kWhite, 1.0f, kPanelOpacity, width);
        return;
    }
    std::snprintf(text, sizeof text, "Volume: %d%%", game.sound.volumeLevel * 10);
    addCentred(text, baseline, scale, kWhite, 1.0f, kPanelOpacity, width);
}

// While the crate stands on a waiting place: when its disc comes, in whole seconds counted
// down ("Ferry: 42 s": it comes within 42 seconds), and that it is there while it waits.
void writeWaits(int width, float baseline, float scale) {
    if (!game.player || game.player->airborne) {
        return;
    }
    const struct {
        const char* name;
        const MovingPlatform* disc;
    } discs[] = {{"Ferry", game.platformFerry}, {"Lift", game.platformLift}, {"Slide", game.platformSlide}};
    char text[48];
    for (const auto& [name, disc] : discs) {
        const int end = disc ? disc->waitingPlaceUnder(game.player->getPosition()) : -1;
        if (end < 0) {
            continue;
        }
        const double seconds = disc->secondsUntilWaitAt(end);
        if (seconds <= 0.0) {
            std::snprintf(text, sizeof text, "%s: here", name);
        } else {
            std::snprintf(text, sizeof text, "%s: %d s", name, static_cast<int>(std::ceil(seconds)));
        }
        addCentred(text, baseline, scale, kWhite, 1.0f, kPanelOpacity, width);
        baseline -= 40.0f * scale;
    }
}

} // namespace

const HudLineBuffer& overlayLines(int width, int height) {
    overlays.clear();
    if (!game.text) {
        return overlays;
    }
    const float h = static_cast<float>(height);
    const float u = layoutScale(width, height);
    // Messages keep at least the size of the small texts.
    const float messageScale = kMessageScale * std::max(u, 0.5f);

    // The help says all the opening line does, and more; the menu covers it; a hint takes the
    // line's place.
    const ShownHint hint = shownHint();
    const float start = game.help.showHelp || game.pause.paused || !hint.text.empty()
                            ? 0.0f
                            : fadingOpacity(game.round.gameStartTime, kStartLineSeconds);
    if (start > 0.0f) {
        addCentred(kStartLine, 80.0f * u, messageScale, kWhite, start, kPanelOpacity * start, width);
    }
    if (!game.help.showHelp && !game.pause.paused && hint.opacity > 0.0f) {
        addCentred(hint.text, 80.0f * u, messageScale * 1.25f, kHintColour, hint.opacity,
                   kPanelOpacity * hint.opacity, width);
    }
    const float boat = fadingOpacity(game.round.boatArrivalTime, kBoatMessageSeconds);
    if (boat > 0.0f) {
        addCentred(kBoatMessage, h - 160.0f * u, messageScale * 1.5f, kCoinYellow, boat, kPanelOpacity * boat,
                   width);
    }
    writeWaits(width, 140.0f * u, messageScale);
    // The help pauses the game and stands in the menu's place.
    if (game.pause.paused && !game.help.showHelp) {
        addMenuLines(overlays, width, height);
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
    return volumeShown() ? kVolumeSeconds - (clockNow() - game.sound.volumeShownAt) : 0.0;
}
