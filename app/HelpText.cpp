#include "app/HelpText.hpp"

#include "app/GameState.hpp"
#include "app/HudText.hpp"

#include <algorithm>

namespace {

// A row is a key and what it does, or, without a key, a line of its own.
struct HelpRow {
    const char* key;
    const char* text;
};

const HelpRow kHelp[] = {
    {nullptr, "Hi, seems you need some help..."},
    {nullptr, "CONTROLS:"},
    {"ESC", "exit game"},
    {"W, A, S, D", "move"},
    {"SPACE", "jump"},
    {"Right mouse button", "hold to hide and look around (or a press toggles: menu)"},
    {"Mouse wheel", "zoom in/out"},
    {"P", "pause and the menu (also when the window loses focus)"},
    {"M", "sound on/off"},
    {"- / +", "volume down/up"},
    {"F1", "help on/off"},
    {"F11", "full screen/window"},
    {nullptr, "DEBUGGING:"},
    {"F2", "Frame Dependency ON/OFF"},
    {"F3", "Wireframe ON/OFF"},
    {"F4", "Texture Sampling LINEAR/NEAREST"},
    {"F5", "MipMap Sampling LINEAR/NEAREST/OFF"},
    {"F6", "Fps and quality level ON/OFF"},
    {"F7", "Triangle Count ON/OFF"},
    {"F8", "Frustum Culling ON/OFF"},
    {"F9", "Transparency ON/OFF"},
    {"F10", "Cheat ON/OFF"},
    {nullptr, "Your goal is to escape the island without being spotted by the eyes"},
    {nullptr, "hanging from the trees. If a light is looking in your direction, you"},
    {nullptr, "have to hide so that you are not spotted."},
    {nullptr, "To escape the island, find and collect the coins on the ground. The"},
    {nullptr, "top right corner of the screen shows how many you have of the ten."},
    {nullptr, "Once you have collected all ten, walk to the boat on the beach: it"},
    {nullptr, "appears when you take the tenth coin."},
    {nullptr, "If you have made it that far, congrats! You've won the game..."},
    {nullptr, "Arguments: width(int), height(int), title(string), fps(int), fullscreen(0/1)"},
    {nullptr, "Options: --quality auto|full|high|medium|low, --difficulty relaxed|normal,"},
    {nullptr, "--window WxH, --fullscreen, --settings, -h, -v"},
};
constexpr int kRows = static_cast<int>(sizeof kHelp / sizeof kHelp[0]);

constexpr float kTextScale = 0.25f;
constexpr float kLeft = 10.0f;
constexpr float kFirstBaselineBelowTop = 72.0f;
constexpr float kLineSpacing = 13.0f;
constexpr float kColumnGap = 12.0f;
constexpr float kPanelMargin = 6.0f;
constexpr float kPanelOpacity = 0.6f;
const glm::vec3 kWhite{1.0f, 1.0f, 1.0f};

// Where the second column starts, and the right end of the widest row, at factor 1.
struct HelpColumns {
    float second = 0.0f;
    float right = 0.0f;
};

HelpColumns measureColumns(const Text2D& text) {
    HelpColumns columns;
    for (const HelpRow& row : kHelp) {
        if (row.key) {
            columns.second = std::max(columns.second, measureText(text, row.key, kTextScale).right);
        }
    }
    columns.second += kLeft + kColumnGap;
    for (const HelpRow& row : kHelp) {
        const float start = row.key ? columns.second : kLeft;
        columns.right = std::max(columns.right, start + measureText(text, row.text, kTextScale).right);
    }
    return columns;
}

} // namespace

void addHelpLines(HudLineBuffer& lines, int width, int height) {
    if (!game.text) {
        return;
    }
    const HelpColumns columns = measureColumns(*game.text);
    const float lowest = kFirstBaselineBelowTop + kLineSpacing * static_cast<float>(kRows - 1);
    // Below the last baseline there is room for descenders and the panel's margin.
    const glm::vec2 extent(columns.right + kPanelMargin, lowest + kLineSpacing);
    const glm::vec2 room(static_cast<float>(width), static_cast<float>(height));
    const float factor = fittingFactor(smallTextFactor(width, height), extent, room);

    const float first = room.y - kFirstBaselineBelowTop * factor;
    const float last = room.y - lowest * factor;
    float y = first;
    for (const HelpRow& row : kHelp) {
        HudLine& line = lines.add(kLeft * factor, y, kTextScale * factor, kWhite);
        if (&row == kHelp) {
            // One panel behind the whole help, carried by its first line: from just above the
            // capitals of the first row to below the descenders of the last.
            line.panel = {{(kLeft - kPanelMargin) * factor, last - 0.5f * kLineSpacing * factor},
                          {(columns.right + kPanelMargin) * factor, first + 0.85f * kLineSpacing * factor},
                          kPanelOpacity};
        }
        if (row.key) {
            line.text.assign(row.key);
            lines.add(columns.second * factor, y, kTextScale * factor, kWhite).text.assign(row.text);
        } else {
            line.text.assign(row.text);
        }
        y -= kLineSpacing * factor;
    }
}
