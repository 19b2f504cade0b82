#pragma once

#include <string>
#include <vector>

// Every help text of the game comes from the rows below: the two F1 pages, `--help`, the
// manual page (made at build time by tools/helptext) and the README's key table (which a test
// holds to what the rows make).

// The F1 pages: first what a player needs, then the switches for inspecting the renderer and
// the command line.
enum class HelpPage { Player, Inspection };

enum class HelpRowKind {
    Heading, // the title of a group of rows
    Text,    // a line of its own
    Key,     // an input and what it does
};

struct HelpRow {
    HelpPage page;
    HelpRowKind kind;
    std::string key; // the input of a key row, empty otherwise
    std::string text;
};

// The rows of both pages in order, the command line's options included (app/CommandLine).
// With hideToggles the hiding row says how the game hides as it is set.
std::vector<HelpRow> helpRows(bool hideToggles = false);

// The rows of one page.
std::vector<HelpRow> helpPage(HelpPage page, bool hideToggles = false);

// The keys and the how-to-play text as `--help` prints them under the usage, every line at most
// maxColumns wide.
std::string helpAsPlainText(std::size_t maxColumns);

// The manual page, section 6, in roff.
std::string helpAsManualPage();

// The README's key table in Markdown: every key row of both pages, a row in bold per group.
std::string helpAsMarkdownTable();

// Words broken into lines of at most width characters, the first line after the first
// prefix and the others after the second (both count into the width).
std::string wrapWords(const std::string& text, const std::string& firstPrefix, const std::string& nextPrefix,
                      std::size_t width);
