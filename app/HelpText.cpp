#include "app/HelpText.hpp"

#include "app/GameState.hpp"
#include "app/HelpSource.hpp"
#include "app/HudText.hpp"

#include <algorithm>
#include <vector>

namespace {

constexpr float kTextScale = 0.25f;
constexpr float kLeft = 10.0f;
constexpr float kFirstBaselineBelowTop = 72.0f;
constexpr float kLineSpacing = 13.0f;
constexpr float kColumnGap = 12.0f;
constexpr float kPanelMargin = 6.0f;
constexpr float kPanelOpacity = 0.75f;
const glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
const glm::vec3 kHeadingColour{0.9f, 0.9f, 0.2f}; // the coins' yellow

// Where the second column starts, and the right end of the widest row, at factor 1.
struct HelpColumns {
    float second = 0.0f;
    float right = 0.0f;
};

bool hasKey(const HelpRow& row) {
    return row.kind == HelpRowKind::Key;
}

HelpColumns measureColumns(const Text2D& text, const std::vector<HelpRow>& rows) {
    HelpColumns columns;
    for (const HelpRow& row : rows) {
        if (hasKey(row)) {
            columns.second = std::max(columns.second, measureText(text, row.key, kTextScale).right);
        }
    }
    columns.second += kLeft + kColumnGap;
    for (const HelpRow& row : rows) {
        const float start = hasKey(row) ? columns.second : kLeft;
        columns.right = std::max(columns.right, start + measureText(text, row.text, kTextScale).right);
    }
    return columns;
}

// The page's rows as they show: the page's own, and a last line that says what F1 does next.
const std::vector<HelpRow>& shownRows(HelpPage page, bool hideToggles) {
    static std::vector<HelpRow> rows;
    static HelpPage builtPage = HelpPage::Player;
    static bool builtToggles = false;
    if (rows.empty() || builtPage != page || builtToggles != hideToggles) {
        rows = helpPage(page, hideToggles);
        rows.push_back({page, HelpRowKind::Text, "",
                        page == HelpPage::Player
                            ? "F1: the inspection page        P: the menu        Escape: quit"
                            : "F1: close the help        P: the menu        Escape: quit"});
        builtPage = page;
        builtToggles = hideToggles;
    }
    return rows;
}

} // namespace

void addHelpLines(HudLineBuffer& lines, int width, int height) {
    if (!game.text) {
        return;
    }
    const std::vector<HelpRow>& rows =
        shownRows(game.help.helpInspectionPage ? HelpPage::Inspection : HelpPage::Player, game.hideToggles);
    const HelpColumns columns = measureColumns(*game.text, rows);
    const float lowest = kFirstBaselineBelowTop + kLineSpacing * static_cast<float>(rows.size() - 1);
    // Below the last baseline there is room for descenders and the panel's margin.
    const glm::vec2 extent(columns.right + kPanelMargin, lowest + kLineSpacing);
    const glm::vec2 room(static_cast<float>(width), static_cast<float>(height));
    const float factor = fittingFactor(smallTextFactor(width, height), extent, room);

    const float first = room.y - kFirstBaselineBelowTop * factor;
    const float last = room.y - lowest * factor;
    float y = first;
    for (const HelpRow& row : rows) {
        const glm::vec3 colour = row.kind == HelpRowKind::Heading ? kHeadingColour : kWhite;
        HudLine& line = lines.add(kLeft * factor, y, kTextScale * factor, colour);
        if (&row == &rows.front()) {
            // One panel behind the whole help, carried by its first line: from just above the
            // capitals of the first row to below the descenders of the last.
            line.panel = {{(kLeft - kPanelMargin) * factor, last - 0.5f * kLineSpacing * factor},
                          {(columns.right + kPanelMargin) * factor, first + 0.85f * kLineSpacing * factor},
                          kPanelOpacity};
        }
        if (hasKey(row)) {
            line.text.assign(row.key);
            lines.add(columns.second * factor, y, kTextScale * factor, kWhite).text.assign(row.text);
        } else {
            line.text.assign(row.text);
        }
        y -= kLineSpacing * factor;
    }
}
