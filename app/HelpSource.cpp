/*
 * Builds every help text of the game from one list of HelpRow records: the player page's rows, the
 * inspection page's rows, and rows made from commandLineOptions() that only the inspection page
 * shows. helpRows joins the player and inspection rows, and helpPage adds the command-line rows to
 * the inspection page. The plain text, the roff manual page and the Markdown table each walk
 * helpRows() with hideToggles false and format headings, text rows and key rows in their own way.
 * roff and cell escape text for each format, and wrapWords breaks lines for the plain text.
 */
#include "app/HelpSource.hpp"

#include "app/CommandLine.hpp"

#include <algorithm>
#include <sstream>

namespace {

constexpr HelpRowKind kHeading = HelpRowKind::Heading;
constexpr HelpRowKind kText = HelpRowKind::Text;
constexpr HelpRowKind kKey = HelpRowKind::Key;

// The two wordings of the hiding row; playerRows picks the one that matches how hiding is set.
const char* const kHoldToHide = "hold to hide (or press to hide and again to come out, as set in the menu)";
const char* const kPressToHide = "press to hide, press again to come out (hold to hide, as set in the menu)";

// A text row that starts with a space is a point under the row before it: the plain text indents
// it two more columns, and the manual page makes it a bullet.
std::vector<HelpRow> playerRows(bool hideToggles) {
    const HelpPage p = HelpPage::Player;
    return {
        {p, kHeading, "", "How to play"},
        {p, kText, "", "Collect the ten coins, then walk to the boat: it comes to the beach by"},
        {p, kText, "", "the start when you take the tenth. Eyes hang from the trees; their cones:"},
        {p, kText, "", "  white: an eye is looking. Keep out of it, or hide before it comes."},
        {p, kText, "", "  amber (relaxed game): an eye has seen you. Hide!"},
        {p, kText, "", "  red: an eye has caught you, and the game is lost."},
        {p, kText, "", "The sea drowns the crate: keep to the land."},
        {p, kText, "", "Yellow ring by the water: stand still on it, and the platform that comes"},
        {p, kText, "", "takes you aboard. Step off while it waits at the other end."},
        {p, kHeading, "", "Keys"},
        {p, kKey, "W, S", "walk forward, backward"},
        {p, kKey, "A, D", "step left, right"},
        {p, kKey, "mouse", "turn the crate, tilt the camera"},
        {p, kKey, "SPACE", "jump"},
        {p, kKey, "right mouse button", hideToggles ? kPressToHide : kHoldToHide},
        {p, kKey, "mouse wheel", "zoom in, out"},
        {p, kKey, "P", "the menu; the game waits while it shows"},
        {p, kKey, "M, - and +", "sound on/off, volume down and up"},
        {p, kKey, "F11", "full screen or the window"},
        {p, kKey, "F1", "this help, then the inspection page, then close it"},
        {p, kKey, "Escape", "quit"},
        {p, kHeading, "", "Gamepad"},
        {p, kKey, "left stick", "walk"},
        {p, kKey, "right stick", "turn the crate, tilt the camera"},
        {p, kKey, "South button", "jump"},
        {p, kKey, "left trigger or shoulder", "hide"},
        {p, kKey, "right shoulder, trigger", "zoom in, out"},
        {p, kKey, "Start", "the menu"},
        {p, kKey, "Back or Select", "help"},
    };
}

std::vector<HelpRow> inspectionRows() {
    const HelpPage p = HelpPage::Inspection;
    return {
        {p, kHeading, "", "Switches for inspecting the renderer"},
        {p, kKey, "F2", "frame-rate independence on/off"},
        {p, kKey, "F3", "wire-frame"},
        {p, kKey, "F4", "texture sampling linear/nearest"},
        {p, kKey, "F5", "mip-map sampling linear/nearest/off"},
        {p, kKey, "F6", "frames per second (over the last second), quality level"},
        {p, kKey, "F7", "triangle count"},
        {p, kKey, "F8", "view-frustum culling and object counters"},
        {p, kKey, "F9", "transparency"},
        {p, kKey, "F10", "cheat: the eyes ignore you and you walk faster"},
    };
}

// The inspection page ends with the command line; --help and the manual page say it at length.
std::vector<HelpRow> commandLineRows() {
    // Every row here belongs to the inspection page, so helpRows, and with it the manual page and
    // the Markdown table, never shows them.
    const HelpPage p = HelpPage::Inspection;
    std::vector<HelpRow> rows = {
        {p, kHeading, "", "Command line"},
        {p, kText, "", "umbra-crate [options] [width height title fps fullscreen]"},
        {p, kText, "", "All five arguments or none; fullscreen is 0 (a window) or 1."},
    };
    for (const CommandLineOption& option : commandLineOptions()) {
        // An option that takes a value shows it before its summary: a value "W" with a summary
        // "width" gives the text "W: width".
        rows.push_back({p, kKey, option.name,
                        option.value.empty() ? option.summary : option.value + ": " + option.summary});
    }
    return rows;
}

// Roff treats a leading dot or quote as a request and a backslash as an escape; a hyphen is
// written as a minus where a command line's options are meant.
std::string roff(const std::string& text) {
    // Backslashes become \e so they print as they are. Every hyphen becomes \-, including those
    // inside ordinary words.
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // Only a line's first character can start a request, so a leading dot or quote gets the
    // zero-width \& in front.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

std::string trimmedLeft(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    // Only spaces are removed; text made only of spaces gives an empty string.
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string upper(std::string text) {
    // The cast to unsigned char keeps negative char values from reaching std::toupper, which takes
    // only unsigned-char values or EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Markdown's table cells take a bar only escaped.
std::string cell(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Each bar gets a backslash in front, so "a|b" becomes "a\|b".
        if (c == '|') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

} // namespace

// Player rows come first, then inspection rows. Command-line rows are not included; they come only
// through helpPage.
std::vector<HelpRow> helpRows(bool hideToggles) {
    std::vector<HelpRow> rows = playerRows(hideToggles);
    const std::vector<HelpRow> inspection = inspectionRows();
    rows.insert(rows.end(), inspection.begin(), inspection.end());
    return rows;
}

// Any page other than Player gets the inspection rows followed by the command-line rows.
std::vector<HelpRow> helpPage(HelpPage page, bool hideToggles) {
    if (page == HelpPage::Player) {
        return playerRows(hideToggles);
    }
    std::vector<HelpRow> rows = inspectionRows();
    const std::vector<HelpRow> commandLine = commandLineRows();
    rows.insert(rows.end(), commandLine.begin(), commandLine.end());
    return rows;
}

// Words are read with >>, so runs of spaces collapse and leading spaces vanish. A word is never
// split, so a word wider than width stands alone on a line that is too long.
std::string wrapWords(const std::string& text, const std::string& firstPrefix, const std::string& nextPrefix,
                      std::size_t width) {
    std::ostringstream out;
    std::string line = firstPrefix;
    bool empty = true;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        // The width check runs only when the line already holds a word, so the first word always
        // follows the prefix. With width 10 and prefix "  ", the text "aaa bbb ccc" gives "  aaa
        // bbb" (9 characters); adding "ccc" would make 13, so it starts the next line.
        if (!empty && line.size() + 1 + word.size() > width) {
            out << line << "\n";
            line = nextPrefix;
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        empty = false;
    }
    // The last line is always written, so empty text still gives the first prefix and a newline.
    out << line << "\n";
    return out.str();
}

std::string helpAsPlainText(std::size_t maxColumns) {
    constexpr size_t kKeyColumn = 2;
    constexpr size_t kTextColumn = 27;
    std::ostringstream out;
    for (const HelpRow& row : helpRows()) {
        switch (row.kind) {
        case HelpRowKind::Heading:
            out << "\n" << row.text << ":\n";
            break;
        case HelpRowKind::Text:
            // An indented point starts four columns in. row.text[0] assumes the text row is not
            // empty, which holds for every text row in the tables above.
            out << wrapWords(row.text, std::string(kKeyColumn, ' ') + (row.text[0] == ' ' ? "  " : ""),
                             std::string(kKeyColumn + 2, ' '), maxColumns);
            break;
        case HelpRowKind::Key: {
            std::string head = std::string(kKeyColumn, ' ') + row.key;
            // A key that leaves fewer than two spaces before the text column gets a line of its
            // own. "left trigger or shoulder" is 24 characters: 2 + 24 + 2 = 28 > 27, so it moves.
            // "right shoulder, trigger" is 23 characters: 27, so it stays.
            if (head.size() + 2 > kTextColumn) {
                out << head << "\n"; // the text starts on the next line, in its column
                head.clear();
            }
            // This pads the key out to the text column; after clear() it gives 27 spaces.
            head.resize(kTextColumn, ' ');
            out << wrapWords(row.text, head, std::string(kTextColumn, ' '), maxColumns);
            break;
        }
        }
    }
    return out.str();
}

std::string helpAsManualPage() {
    std::ostringstream out;
    std::string version = versionText();
    // Trailing newlines would end the .TH line early. If the version is all newlines, npos + 1
    // wraps to 0 and the whole string is erased.
    version.erase(version.find_last_not_of('\n') + 1);
    out << ".TH UMBRA-CRATE 6 \"\" \"" << version << "\" \"Games\"\n"
        << ".SH NAME\n"
        << "umbra\\-crate \\- small 3D stealth game on a night island\n"
        << ".SH SYNOPSIS\n"
        << ".B umbra\\-crate\n"
        << "[\\fIoptions\\fR] [\\fIwidth height title fps fullscreen\\fR]\n"
        << ".SH DESCRIPTION\n"
        << "You steer a crate across a night island seen from behind. "
        << "With no arguments the game opens full-screen at the desktop's resolution; "
        << "with all five it opens a window of that size and title (\\fIfullscreen\\fR 0) "
        << "or full-screen (1). \\fIfps\\fR is the refresh rate asked for in full-screen mode.\n";
    // Text rows make paragraphs; an indented one is a point of a list.
    enum class Last { Other, Paragraph, Point } last = Last::Other;
    // Consecutive unindented text rows flow into one paragraph, because only the first one gets
    // .PP. A heading or a key row resets last, so the next text row opens a fresh paragraph.
    for (const HelpRow& row : helpRows()) {
        if (row.kind == HelpRowKind::Heading) {
            out << ".SH " << roff(upper(row.text)) << "\n";
            last = Last::Other;
            continue;
        }
        if (row.kind == HelpRowKind::Text) {
            const bool point = row.text[0] == ' ';
            if (point) {
                out << ".IP \\(bu 2\n";
            } else if (last != Last::Paragraph) {
                // A plain row after a bullet point needs .PP to leave the indented list.
                out << ".PP\n";
            }
            out << roff(trimmedLeft(row.text)) << "\n";
            last = point ? Last::Point : Last::Paragraph;
            continue;
        }
        last = Last::Other;
        out << ".TP\n.B " << roff(row.key) << "\n" << roff(row.text) << "\n";
    }
    out << ".SH OPTIONS\n";
    for (const CommandLineOption& option : commandLineOptions()) {
        out << ".TP\n.B " << roff(option.name);
        if (!option.value.empty()) {
            out << " \\fI" << roff(option.value) << "\\fR";
        }
        // The manual page uses each option's longer help text; the inspection page uses its
        // summary.
        out << "\n" << roff(option.help) << "\n";
    }
    out << ".SH FILES\n"
        << ".TP\n.I $XDG_CONFIG_HOME/umbra\\-crate/settings.ini\n"
        << "What the game remembers between runs (in ~/.config without XDG_CONFIG_HOME).\n";
    return out.str();
}

std::string helpAsMarkdownTable() {
    std::ostringstream out;
    out << "| Input | Action |\n|---|---|\n";
    // A group's heading shows where keys follow it.
    std::string heading;
    // Text rows are left out, and a heading prints only when a key row follows it. So "How to
    // play", which has only text rows under it, is overwritten by "Keys" before anything is
    // written.
    for (const HelpRow& row : helpRows()) {
        if (row.kind == HelpRowKind::Heading) {
            heading = row.text;
        } else if (row.kind == HelpRowKind::Key) {
            if (!heading.empty()) {
                out << "| **" << cell(heading) << "** | |\n";
                heading.clear();
            }
            out << "| " << cell(row.key) << " | " << cell(row.text) << " |\n";
        }
    }
    return out.str();
}
