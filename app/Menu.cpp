/*
 * Builds and runs the pause menu's three pages: main, the first-run difficulty choice and
 * controls. pageRows turns the current state into rows, and layout places them into one file-scope
 * buffer scaled to fit the window. Drawing (addMenuLines) and hit testing (menuItemAt) rebuild
 * that same layout, so a click is tested against what is drawn. Keys reach the menu through
 * menuActionOfKey and applyMenuAction, and the mouse through menuCursorMoved and menuButton. The
 * page, the selected item, the pressed item and the cursor live in game.menu, and each setting a
 * player changes is saved and the paused picture repainted.
 */
#include "app/Menu.hpp"

#include "app/DisplayMode.hpp"
#include "app/GameFlow.hpp"
#include "app/GameSettings.hpp"
#include "app/GameState.hpp"
#include "app/HelpSource.hpp"
#include "app/Pause.hpp"
#include "app/QualityChoice.hpp"
#include "app/SoundControls.hpp"
#include "app/Window.hpp"
#include "render/QualityLevel.hpp"
#include "render/Text2D.hpp"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// On the main page an item's number is its place among the selectable rows. menuButton treats the
// range from DifficultyItem to Volume as value rows, so the order matters.
enum Item {
    Resume,
    NewGame,
    DifficultyItem,
    Quality,
    LookSpeed,
    Invert,
    Hiding,
    Display,
    Volume,
    Controls,
    Quit
};
constexpr int kMainItems = Quit + 1;
constexpr int kFirstRunItems = 2; // normal, relaxed
constexpr int kControlsItems = 1; // back

constexpr float kRowScale = 0.5f;
constexpr float kTitleFactor = 1.6f;
constexpr float kNoteFactor = 0.7f;
// This is multiplied by each line's scale: at row scale 0.5 items sit 36 px apart, and a title
// (factor 1.6) takes 57.6 px.
constexpr float kSpacing = 1.5f * 48.0f; // between baselines, at scale 1
constexpr float kWindowMargin = 10.0f;
constexpr float kPanelMargin = 10.0f; // at scale 0.5
constexpr float kPanelOpacity = 0.6f;
constexpr float kSelectedOpacity = 0.8f;
constexpr float kDimOpacity = 0.5f;

const glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
const glm::vec3 kGrey{0.75f, 0.75f, 0.75f};
const glm::vec3 kSelected{0.9f, 0.9f, 0.2f};

// Both texts are used twice, under the main page's difficulty row and on the first-run page.
const char* const kNormalMeans = "normal: an eye catches the crate as soon as it sees it";
const char* const kRelaxedMeans = "relaxed: an eye's cone turns amber first, 0.75 s to hide";

// One line of a page: an item (or -1 for a line that is only read), its text and its size.
struct Row {
    int item;
    std::string text;
    float factor; // of the row scale
    glm::vec3 colour;
};

// The counts give the modulus for the Up and Down wrap-around in applyMenuAction.
int itemsOn(MenuPage page) {
    switch (page) {
    case MenuPage::Main:
        return kMainItems;
    case MenuPage::FirstRun:
        return kFirstRunItems;
    case MenuPage::Controls:
        return kControlsItems;
    }
    return 0;
}

// For example, ("Volume", "70%") gives "Volume:  < 70% >".
std::string valueRow(const char* name, const std::string& value) {
    return std::string(name) + ":  < " + value + " >";
}

// %g keeps the shortest form, so 1 shows as "1" and 0.5 as "0.5".
std::string lookSpeedText() {
    char text[16];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(game.lookSpeed));
    return text;
}

// Muting hides the level, and level 7 shows as "70%".
std::string volumeText() {
    if (game.sound.muted) {
        return "off";
    }
    return std::to_string(game.sound.volumeLevel * 10) + "%";
}

// While a change waits, the menu shows the difficulty of the next game, not the one being played.
Difficulty chosenDifficulty() {
    return game.menu.difficultyChangePending ? game.menu.nextDifficulty : game.difficulty;
}

std::string mainItemText(int item) {
    switch (item) {
    case Resume:
        return "Resume";
    case NewGame:
        return "New game";
    case DifficultyItem:
        return valueRow("Difficulty", chosenDifficulty() == Difficulty::Relaxed ? "relaxed" : "normal");
    case Quality:
        return valueRow("Quality", game.autoQuality ? "auto" : qualityName(game.quality));
    case LookSpeed:
        return valueRow("Look speed", lookSpeedText());
    case Invert:
        return valueRow("Invert vertical look", game.invertLook ? "on" : "off");
    case Hiding:
        return valueRow("Hiding", game.hideToggles ? "a press toggles" : "hold the button");
    case Display:
        return valueRow("Display", game.fullscreen ? "full-screen" : "window");
    case Volume:
        return valueRow("Volume", volumeText());
    case Controls:
        return "Controls";
    case Quit:
        return "Quit";
    default:
        return {};
    }
}

// The rows are rebuilt from the current state on every layout call. The main page has 15 rows: a
// title, 11 items, one note after the difficulty row and two help lines.
void pageRows(std::vector<Row>& rows) {
    rows.clear();
    switch (game.menu.menuPage) {
    case MenuPage::Main: {
        rows.push_back({-1, "Paused", kTitleFactor, kWhite});
        for (int item = 0; item < kMainItems; ++item) {
            rows.push_back({item, mainItemText(item), 1.0f, kWhite});
            if (item == DifficultyItem) {
                std::string note = chosenDifficulty() == Difficulty::Relaxed ? kRelaxedMeans : kNormalMeans;
                // The suffix appears only while the waiting choice differs from the difficulty
                // being played.
                if (game.menu.difficultyChangePending && game.menu.nextDifficulty != game.difficulty) {
                    note += " (from the next game)";
                }
                rows.push_back({-1, note, kNoteFactor, kGrey});
            }
        }
        rows.push_back({-1, "Up/Down or W/S: choose    Left/Right or A/D: change    Enter or SPACE: select",
                        kNoteFactor, kGrey});
        rows.push_back(
            {-1, "P, Backspace or a click outside: play on    ESC: quit the game", kNoteFactor, kGrey});
        break;
    }
    case MenuPage::Controls: {
        rows.push_back({-1, "Controls", kTitleFactor, kWhite});
        // The keys and the pad's buttons as the help gives them, two to a line, each group on
        // lines of its own.
        std::string pending;
        // An odd entry left over at a heading or at the end gets a line of its own.
        const auto flush = [&rows, &pending] {
            if (!pending.empty()) {
                rows.push_back({-1, pending, kNoteFactor, kWhite});
                pending.clear();
            }
        };
        // A heading only closes the current pair, and rows that are neither headings nor keys add
        // nothing.
        for (const HelpRow& help : helpPage(HelpPage::Player, game.hideToggles)) {
            if (help.kind == HelpRowKind::Heading) {
                flush();
            } else if (help.kind == HelpRowKind::Key) {
                const std::string entry = help.key + ": " + help.text;
                if (pending.empty()) {
                    pending = entry;
                } else {
                    rows.push_back({-1, pending + "          " + entry, kNoteFactor, kWhite});
                    pending.clear();
                }
            }
        }
        flush();
        for (const char* line : {"menu: arrows or W/S, Left/Right or A/D, Enter or SPACE",
                                 "pad in the menu: d-pad or left stick, South chooses, East goes back"}) {
            rows.push_back({-1, line, kNoteFactor, kGrey});
        }
        // Back is item 0 and the only item on this page.
        rows.push_back({0, "Back", 1.0f, kWhite});
        break;
    }
    case MenuPage::FirstRun:
        rows.push_back({-1, "Umbra Crate", kTitleFactor, kWhite});
        rows.push_back({-1, "How hard should the eyes be on you? P changes it later.", kNoteFactor, kGrey});
        // Items 0 and 1 are the ones chooseFirstRun maps to Normal and Relaxed.
        rows.push_back({0, "Normal", 1.0f, kWhite});
        rows.push_back({-1, kNormalMeans, kNoteFactor, kGrey});
        rows.push_back({1, "Relaxed", 1.0f, kWhite});
        rows.push_back({-1, kRelaxedMeans, kNoteFactor, kGrey});
        rows.push_back({-1, "Up/Down or W/S: choose    Enter, SPACE or a click: play    ESC: quit the game",
                        kNoteFactor, kGrey});
        break;
    }
}

// The laid-out page: its lines, and the item of each line (-1 for none).
struct Layout {
    // items[i] is the item of the i-th line; the first two lines, the dimming and the page panel,
    // have -1. Lines beyond 40 record no item, so menuItemAt never finds them.
    HudLineBuffer lines;
    std::array<int, 40> items{};
};

// File-scope storage reused by every call: a reference returned by layout holds only until the
// next call.
std::vector<Row> rows;
Layout laidOut;

const Layout& layout(int width, int height) {
    laidOut.lines.clear();
    if (!game.text) {
        return laidOut;
    }
    pageRows(rows);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float u = layoutScale(width, height);
    // The rows keep at least the size of the small messages, unless the window cannot hold them.
    float scale = kRowScale * std::max(u, 0.5f);
    float units = 0.0f; // the page's height in row spacings at scale 1
    float widest = 0.0f;
    for (const Row& row : rows) {
        // Rows are measured at their own factor, so widths are at scale 1. The main page adds up
        // to 1.6 + 11 + 3 x 0.7 = 14.7 units, 1058.4 px at scale 1.
        units += row.factor;
        const TextBounds bounds = measureText(*game.text, row.text, row.factor);
        widest = std::max(widest, bounds.right - bounds.left);
    }
    // The width allows for the item panel's margin on both sides (2 x 10 / 0.5 = 40). At 1280 x
    // 720 the height limits the scale to 700 / 1058.4, about 0.66, so 0.5 stays unless the width
    // is tighter.
    const glm::vec2 extent(widest + 2.0f * kPanelMargin / kRowScale, units * kSpacing);
    scale = fittingFactor(scale, extent, glm::vec2(w - 2.0f * kWindowMargin, h - 2.0f * kWindowMargin));

    const int selected = game.menu.menuItem;
    // Every row lowers the baseline by its own spacing, and those steps add up to the page's
    // scaled height, so the block is centred. At 1280 x 720 on the main page it starts at 624.6,
    // and the title's baseline falls to 567.
    float baseline = 0.5f * (h + units * kSpacing * scale);
    // Behind everything: the whole picture dimmed, then a panel around the page.
    HudLine& dim = laidOut.lines.add(0.0f, 0.0f, scale, kWhite);
    dim.text.clear();
    dim.panel = {{0.0f, 0.0f}, {w, h}, kDimOpacity};
    laidOut.items[0] = -1;
    // A placeholder for the page panel, filled once every row is measured. Its place as the second
    // line draws it over the dimming and under the rows.
    laidOut.lines.add(0.0f, 0.0f, scale, kWhite).text.clear();
    laidOut.items[1] = -1;
    // The bounds start inverted, so the first min and max take the first row's ink.
    TextPanel around{{w, h}, {0.0f, 0.0f}, kPanelOpacity};
    size_t index = 2;
    for (const Row& row : rows) {
        const float lineScale = scale * row.factor;
        baseline -= kSpacing * lineScale;
        const bool isSelected = row.item >= 0 && row.item == selected;
        // Each line is lifted 0.3 of its spacing above its slot's bottom, so the title sits at 567
        // + 17.28.
        HudLine& line = laidOut.lines.add(0.0f, baseline + 0.3f * kSpacing * lineScale, lineScale,
                                          isSelected ? kSelected : row.colour);
        line.text.assign(row.text);
        line.x = centredPen(*game.text, row.text, lineScale, 0.5f * w);
        if (row.item >= 0) {
            // An unselected item still gets a panel, at opacity 0, because menuItemAt uses the
            // panel's corners as the item's hit box. The margin is 10 px at scale 0.5 and 5 px at
            // 0.25.
            line.panel = panelAround(*game.text, line, kPanelMargin * scale / kRowScale,
                                     isSelected ? kSelectedOpacity : 0.0f);
        }
        if (index < laidOut.items.size()) {
            laidOut.items[index++] = row.item;
        }
        const TextBounds ink = measureText(*game.text, row.text, lineScale);
        around.lowerLeft = glm::min(around.lowerLeft, glm::vec2(line.x + ink.left, line.y + ink.bottom));
        around.upperRight = glm::max(around.upperRight, glm::vec2(line.x + ink.right, line.y + ink.top));
    }
    // Twice the item margin, so 20 px at scale 0.5.
    const float margin = 2.0f * kPanelMargin * scale / kRowScale;
    around.lowerLeft -= glm::vec2(margin);
    around.upperRight += glm::vec2(margin);
    laidOut.lines[1].panel = around; // added before the rows, so that it is drawn under them
    return laidOut;
}

// game.difficulty stays as it is; the choice waits for the next game, and choosing the current
// difficulty again cancels the wait.
void changeDifficulty(Difficulty chosen) {
    game.menu.nextDifficulty = chosen;
    game.menu.difficultyChangePending = chosen != game.difficulty;
    game.settingsOverridden &= ~1u; // the player's choice is kept, whatever the command line said
    settingsChanged();
}

// Positions run 0 for auto, then 1 + level. From auto, +1 gives level 0, and from level 0, -1
// gives auto with the quality unchanged. Both ends clamp instead of wrapping.
QualityLevel stepQuality(int direction, bool& automatic) {
    // auto, full, high, medium, low
    int at = automatic ? 0 : 1 + static_cast<int>(game.quality);
    at = std::clamp(at + direction, 0, kQualityLevelCount);
    automatic = at == 0;
    return automatic ? game.quality : static_cast<QualityLevel>(at - 1);
}

void changeValue(int item, int direction) {
    switch (item) {
    case DifficultyItem:
        // The difficulty has two values, so either direction flips it.
        changeDifficulty(chosenDifficulty() == Difficulty::Normal ? Difficulty::Relaxed : Difficulty::Normal);
        return;
    case Quality: {
        bool automatic = game.autoQuality;
        const QualityLevel level = stepQuality(direction, automatic);
        // The automatic choice starts only when it is newly chosen, not again while it is already
        // on.
        if (automatic && !game.autoQuality) {
            startAutoQuality();
        }
        game.autoQuality = automatic;
        // Put into effect before the next picture is drawn.
        game.quality = level;
        game.settingsOverridden &= ~2u;
        break;
    }
    case LookSpeed:
        game.lookSpeed = nextLookSpeed(game.lookSpeed, direction);
        break;
    case Invert:
        game.invertLook = !game.invertLook;
        break;
    case Hiding:
        game.hideToggles = !game.hideToggles;
        // Whichever way, the crate comes out of hiding: the button may not be down now.
        game.input.hideButtonHeld = false;
        break;
    case Display:
        toggleFullScreen();
        break;
    case Volume:
        changeVolume(direction);
        break;
    // Items without a value return here, so nothing is saved or repainted.
    default:
        return;
    }
    settingsChanged();
    repaintWhilePaused();
}

// Choosing a value row steps it as Right does.
void chooseOnMain(int item) {
    switch (item) {
    case Resume:
        resumeGame();
        break;
    case NewGame:
        restartGame(); // with the difficulty chosen
        resumeGame();
        break;
    // The controls page opens with Back selected.
    case Controls:
        game.menu.menuPage = MenuPage::Controls;
        game.menu.menuItem = 0;
        break;
    case Quit:
        if (game.window) {
            glfwSetWindowShouldClose(game.window->handle, GLFW_TRUE);
        }
        break;
    default:
        changeValue(item, 1);
        break;
    }
}

// Unlike changeDifficulty, this sets the difficulty at once with nothing waiting. The page becomes
// Main because openMenu keeps the FirstRun page as it is.
void chooseFirstRun(int item) {
    const Difficulty chosen = item == 1 ? Difficulty::Relaxed : Difficulty::Normal;
    game.difficulty = chosen;
    game.menu.nextDifficulty = chosen;
    game.menu.difficultyChangePending = false;
    game.settingsOverridden &= ~1u;
    game.menu.menuPage = MenuPage::Main;
    // The choice is the settings file's first content: the next run starts playing.
    settingsChanged();
    resumeGame();
}

} // namespace

// Nothing happens unless the game is paused. Up wraps, so from Resume on the main page it goes to
// Quit. Left and Right change a value on the main page, pick Normal or Relaxed on the first-run
// page, and do nothing on the controls page. Back does nothing on the first-run page, so a
// difficulty must be chosen there.
void applyMenuAction(MenuAction action) {
    if (!game.pause.paused) {
        return;
    }
    const int count = itemsOn(game.menu.menuPage);
    switch (action) {
    case MenuAction::Up:
        game.menu.menuItem = (game.menu.menuItem + count - 1) % count;
        break;
    case MenuAction::Down:
        game.menu.menuItem = (game.menu.menuItem + 1) % count;
        break;
    case MenuAction::Left:
    case MenuAction::Right:
        if (game.menu.menuPage == MenuPage::Main) {
            changeValue(game.menu.menuItem, action == MenuAction::Left ? -1 : 1);
        } else if (game.menu.menuPage == MenuPage::FirstRun) {
            game.menu.menuItem = action == MenuAction::Left ? 0 : 1;
        }
        break;
    case MenuAction::Choose:
        if (game.menu.menuPage == MenuPage::Main) {
            chooseOnMain(game.menu.menuItem);
        } else if (game.menu.menuPage == MenuPage::FirstRun) {
            chooseFirstRun(game.menu.menuItem);
        } else {
            openMenu();
            game.menu.menuItem = Controls;
        }
        break;
    case MenuAction::Back:
        if (game.menu.menuPage == MenuPage::Controls) {
            openMenu();
            game.menu.menuItem = Controls;
        } else if (game.menu.menuPage == MenuPage::Main) {
            resumeGame();
        }
        break;
    }
    repaintWhilePaused();
}

// W, A, S, D and SPACE are also movement keys, and keyCallback passes them to the menu only while
// paused.
bool menuActionOfKey(int key, MenuAction& action) {
    switch (key) {
    case GLFW_KEY_UP:
    case GLFW_KEY_W:
        action = MenuAction::Up;
        return true;
    case GLFW_KEY_DOWN:
    case GLFW_KEY_S:
        action = MenuAction::Down;
        return true;
    case GLFW_KEY_LEFT:
    case GLFW_KEY_A:
        action = MenuAction::Left;
        return true;
    case GLFW_KEY_RIGHT:
    case GLFW_KEY_D:
        action = MenuAction::Right;
        return true;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
    case GLFW_KEY_SPACE:
        action = MenuAction::Choose;
        return true;
    case GLFW_KEY_BACKSPACE:
        action = MenuAction::Back;
        return true;
    default:
        return false;
    }
}

// The first-run page is kept so its choice cannot be skipped. The pressed item is cleared so a
// release from before the menu opened does not count as a click.
void openMenu() {
    if (game.menu.menuPage != MenuPage::FirstRun) {
        game.menu.menuPage = MenuPage::Main;
        game.menu.menuItem = Resume;
    }
    game.menu.menuPressedItem = -1;
}

// The page is set before pauseGame, and any later openMenu keeps it.
void openFirstRunChoice() {
    game.menu.menuPage = MenuPage::FirstRun;
    game.menu.menuItem = 0;
    pauseGame();
}

// Hovering selects an item, and the picture is repainted only when the selection changes. A cursor
// outside every item leaves the selection alone.
void menuCursorMoved(float x, float y) {
    game.menu.menuCursorX = x;
    game.menu.menuCursorY = y;
    const int item = menuItemAt(x, y, game.screenWidth, game.screenHeight);
    if (item >= 0 && item != game.menu.menuItem) {
        game.menu.menuItem = item;
        repaintWhilePaused();
    }
}

// The result is false only on the main or controls page, for a press outside every item and for
// the release that follows it outside. An item acts only when the press and the release both land
// on it.
bool menuButton(bool pressed) {
    const int item =
        menuItemAt(game.menu.menuCursorX, game.menu.menuCursorY, game.screenWidth, game.screenHeight);
    if (pressed) {
        game.menu.menuPressedItem = item;
        return item >= 0 || game.menu.menuPage == MenuPage::FirstRun;
    }
    const int pressedOn = game.menu.menuPressedItem;
    game.menu.menuPressedItem = -1;
    if (pressedOn < 0) {
        // Outside every item: the pause plays on, except where a choice is wanted first.
        return item >= 0 || game.menu.menuPage == MenuPage::FirstRun;
    }
    if (item != pressedOn) {
        return true; // pressed on one item, let go elsewhere: nothing
    }
    game.menu.menuItem = item;
    // This relies on the Item order, from DifficultyItem to Volume.
    const bool valueItem = game.menu.menuPage == MenuPage::Main && item >= DifficultyItem && item <= Volume;
    if (valueItem) {
        // The left half of the row steps down, the right half up.
        changeValue(item, game.menu.menuCursorX < 0.5f * static_cast<float>(game.screenWidth) ? -1 : 1);
    } else {
        applyMenuAction(MenuAction::Choose);
    }
    return true;
}

// Copies the page into the caller's buffer, where add leaves every copy opaque.
void addMenuLines(HudLineBuffer& lines, int width, int height) {
    const Layout& page = layout(width, height);
    for (const HudLine& line : page.lines) {
        HudLine& copy = lines.add(line.x, line.y, line.scale, line.colour);
        copy.text = line.text;
        copy.panel = line.panel;
    }
}

// Lays the page out again for the given size, so the hit boxes are the panels that were drawn,
// invisible ones included. Lines without an item are skipped, and the first line whose panel holds
// the point wins.
int menuItemAt(float x, float y, int width, int height) {
    const Layout& page = layout(width, height);
    size_t index = 0;
    for (const HudLine& line : page.lines) {
        const int item = index < page.items.size() ? page.items[index] : -1;
        ++index;
        if (item < 0) {
            continue;
        }
        if (x >= line.panel.lowerLeft.x && x <= line.panel.upperRight.x && y >= line.panel.lowerLeft.y &&
            y <= line.panel.upperRight.y) {
            return item;
        }
    }
    return -1;
}
