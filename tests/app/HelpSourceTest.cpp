// Every help text is made from the same rows: --help, the manual page and the README's key
// table say what the F1 pages say.
#include "app/HelpSource.hpp"
#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits on newlines with getline, so a final newline adds no empty last line and empty text gives
// no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// The text with its line breaks and runs of spaces as single spaces, so that a row broken over
// lines can be found whole.
std::string flattened(const std::string& text) {
    std::string out;
    std::istringstream words(text);
    std::string word;
    // Extraction with >> skips tabs and newlines as well as spaces and drops leading and trailing
    // blanks, so "a  b\n c" becomes "a b c".
    while (words >> word) {
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

// An unopened file gives an empty string, which the README test stops on with its ASSERT.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace

TEST(HelpSource, UsageFitsEightyColumnsAndSaysEveryKeyAndOption) {
    const std::string usage = usageText();
    for (const std::string& line : linesOf(usage)) {
        EXPECT_LE(line.size(), 80u) << line;
    }
    const std::string flat = flattened(usage);
    for (const HelpRow& row : helpRows()) {
        if (row.kind == HelpRowKind::Key) {
            // A key row must appear as its key followed directly by its text; since both sides are
            // flattened, usage may wrap the pair over several lines.
            EXPECT_NE(flat.find(flattened(row.key) + " " + flattened(row.text)), std::string::npos)
                << row.key;
        } else {
            EXPECT_NE(flat.find(flattened(row.text)), std::string::npos) << row.text;
        }
    }
    for (const CommandLineOption& option : commandLineOptions()) {
        EXPECT_NE(flat.find(flattened(option.help)), std::string::npos) << option.name;
    }
}

TEST(HelpSource, ThePagesHoldWhatAPlayerNeedsAndTheInspectionSwitchesApart) {
    // Joins a page's rows as "key text" lines; the "\n" + name search below relies on each row
    // starting a line.
    const auto texts = [](HelpPage page, bool toggles) {
        std::string all;
        for (const HelpRow& row : helpPage(page, toggles)) {
            all += row.key + " " + row.text + "\n";
        }
        return all;
    };
    const std::string player = texts(HelpPage::Player, false);
    const std::string inspection = texts(HelpPage::Inspection, false);
    for (const char* needed :
         {"mouse", "turn the crate", "jump", "hold to hide", "ring", "sea", "white", "amber", "red",
          "P the menu", "Escape quit", "left stick", "Start", "Back or Select"}) {
        EXPECT_NE(player.find(needed), std::string::npos) << needed;
    }
    EXPECT_NE(texts(HelpPage::Player, true).find("press to hide"), std::string::npos) << "as set in the menu";
    // F2 to F10: on the player's page no row may begin with such a key, yet each must appear on
    // the inspection page.
    for (int key = 2; key <= 10; ++key) {
        const std::string name = "F" + std::to_string(key) + " ";
        EXPECT_EQ(player.find("\n" + name), std::string::npos) << name << "is not a player's key";
        EXPECT_NE(inspection.find(name), std::string::npos) << name;
    }
    for (const CommandLineOption& option : commandLineOptions()) {
        EXPECT_NE(inspection.find(option.name), std::string::npos) << option.name;
    }
}

TEST(HelpSource, TheManualPageIsSectionSixAndHoldsEveryRowAndOption) {
    const std::string page = helpAsManualPage();
    // rfind with a start position of 0 can only match at the beginning, so this checks that the
    // page opens with the title request.
    EXPECT_EQ(page.rfind(".TH UMBRA-CRATE 6 ", 0), 0u);
    // Roff reads a line that starts with a dot or a quote as a request: text never does.
    for (const std::string& line : linesOf(page)) {
        if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
            // The request name runs to the first space; padding it with spaces in the lookup keeps
            // ".B" from also matching ".BR".
            const std::string request = line.substr(0, line.find(' '));
            EXPECT_NE(std::string(" .TH .SH .PP .TP .IP .B .I ").find(" " + request + " "), std::string::npos)
                << line;
        }
    }
    // Writes each hyphen as roff's "\-", as the page does; the search resumes two characters on to
    // step over the inserted pair, so "--help" becomes "\-\-help".
    const auto roff = [](std::string text) {
        for (size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 2)) {
            text.replace(at, 1, "\\-");
        }
        return flattened(text);
    };
    const std::string flat = flattened(page);
    for (const HelpRow& row : helpRows()) {
        // Headings are left out; only the text of the other rows is looked for, not their keys.
        if (row.kind != HelpRowKind::Heading) {
            EXPECT_NE(flat.find(roff(row.text)), std::string::npos) << row.text;
        }
    }
    for (const CommandLineOption& option : commandLineOptions()) {
        EXPECT_NE(flat.find(roff(option.name)), std::string::npos) << option.name;
    }
}

TEST(HelpSource, TheReadmesKeyTableIsTheOneTheRowsMake) {
    const std::string readme = readFile(UMBRA_SOURCE_ROOT "/README.md");
    ASSERT_FALSE(readme.empty());
    // The whole generated table must appear verbatim in the README, so any change to a row or its
    // order shows here.
    EXPECT_NE(readme.find(helpAsMarkdownTable()), std::string::npos)
        << "update the README's key table with build/tools/umbra-helptext --markdown";
}
