#include "app/CommandLine.hpp"

#include "app/GameState.hpp"
#include "app/HelpSource.hpp"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

template <typename T> T readOr(const char* text, T fallback) {
    std::istringstream stream(text);
    T value{};
    if (stream >> value) {
        return value;
    }
    return fallback;
}

// An option that sets part of the game's configuration from its value.
struct ValueOption {
    const char* name;
    const char* value; // how the usage names the value
    const char* summary;
    const char* help;
    // False when the value is not one the option takes.
    bool (*apply)(GameState& state, const std::string& value);
};

bool applyDifficulty(GameState& state, const std::string& value) {
    if (value == "normal") {
        state.difficulty = Difficulty::Normal;
    } else if (value == "relaxed") {
        state.difficulty = Difficulty::Relaxed;
    } else {
        return false;
    }
    return true;
}

bool applyQualityOption(GameState& state, const std::string& value) {
    if (value == "auto") {
        state.autoQuality = true;
        state.quality = QualityLevel::Full;
        return true;
    }
    QualityLevel level = QualityLevel::Full;
    if (!qualityLevelNamed(value, level)) {
        return false;
    }
    state.autoQuality = false;
    state.quality = level;
    return true;
}

// Each option that takes a value has its row here; the usage lists them in this order.
const std::vector<ValueOption> kValueOptions = {
    {"--difficulty", "relaxed|normal", "how hard the eyes are on you",
     "normal (the default): an eye catches the crate as soon as it sees it; relaxed: its cone turns "
     "amber first, and it catches the crate only if it still sees it 0.75 s later",
     applyDifficulty},
    {"--quality", "auto|full|high|medium|low", "how much picture a frame pays for",
     "auto (the default) starts at full and steps down a level while the game runs below 30 frames "
     "per second, and back up when there is clear room; full is the whole picture; high, medium and "
     "low draw the sea's mirror images, the moon's shadows and then the whole scene at lower "
     "resolution, for slow graphics",
     applyQualityOption},
};

const ValueOption* findValueOption(const std::string& name) {
    for (const ValueOption& option : kValueOptions) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// --help fits a terminal of 80 columns.
constexpr size_t kUsageColumns = 80;

const char* const kPartialArguments =
    "umbra-crate needs all five arguments (width height title fps fullscreen) or none: starting "
    "full-screen at the desktop's resolution";

// An option's lines in the usage: its name and value, then its help in a column of its own,
// broken into lines between words.
std::string wrapped(const std::string& head, const std::string& help) {
    constexpr size_t kColumn = 23;
    std::string line = "  " + head;
    std::string lines;
    if (line.size() + 1 > kColumn) {
        lines = line + "\n"; // the help starts on the next line, in its column
        line.clear();
    }
    line.resize(kColumn, ' ');
    return lines + wrapWords(help, line, std::string(kColumn, ' '), kUsageColumns);
}

Launch refuse(const std::string& why) {
    return {LaunchAction::Refuse, why + " (umbra-crate --help lists the options)"};
}

void readPositional(int count, const char* const* args, GameState& state) {
    if (count < 5) {
        return;
    }
    state.screenWidth = readOr(args[0], 0);
    state.screenHeight = readOr(args[1], 0);
    state.fps = readOr(args[3], 60);
    state.fullscreen = readOr(args[4], true);
    state.windowTitle = args[2];
}

} // namespace

Launch readCommandLine(int argc, const char* const* argv, GameState& state) {
    int next = 1;
    while (next < argc && std::strncmp(argv[next], "--", 2) == 0) {
        const std::string name = argv[next++];
        if (name == "--") {
            break; // what follows are the five arguments, even if one starts with "--"
        }
        if (name == "--help") {
            return {LaunchAction::PrintUsage, {}};
        }
        if (name == "--version") {
            return {LaunchAction::PrintVersion, {}};
        }
        const ValueOption* option = findValueOption(name);
        if (!option) {
            return refuse("unknown option " + name);
        }
        if (next >= argc) {
            return refuse(name + " needs a value: " + option->value);
        }
        const std::string value = argv[next++];
        if (!option->apply(state, value)) {
            return refuse(name + " takes " + option->value + ", not \"" + value + "\"");
        }
    }
    const int positional = argc - next;
    readPositional(positional, argv + next, state);
    if (positional > 0 && positional < 5) {
        return {LaunchAction::Play, kPartialArguments};
    }
    return {};
}

std::vector<CommandLineOption> commandLineOptions() {
    std::vector<CommandLineOption> options = {
        {"--help", "", "print the usage, the options and the keys, and end", "print this and end"},
        {"--version", "", "print the version and end", "print the version and end"},
    };
    for (const ValueOption& option : kValueOptions) {
        options.push_back({option.name, option.value, option.summary, option.help});
    }
    return options;
}

std::string usageText() {
    std::ostringstream out;
    out << "usage: umbra-crate [options] [width height title fps fullscreen]\n\n"
        << wrapWords("Steer a crate across a night island, hide from the eyes' light cones, collect the ten "
                     "coins and reach the boat.",
                     "", "", kUsageColumns)
        << "\n"
        << wrapWords("All five arguments or none: with fewer the game says so and opens full-screen at the "
                     "desktop's resolution with the title \"Umbra Crate\". fps is the refresh rate asked for "
                     "in full-screen mode; fullscreen is 0 (a window) or 1 (full-screen, at width x height "
                     "when the monitor offers that mode).",
                     "", "", kUsageColumns)
        << "  example: umbra-crate 1280 720 \"Umbra Crate\" 60 0\n"
           "\n"
           "options:\n";
    for (const CommandLineOption& option : commandLineOptions()) {
        out << wrapped(option.value.empty() ? option.name : option.name + " " + option.value, option.help);
    }
    out << helpAsPlainText(kUsageColumns) << "\n"
        << wrapWords("The sound level and the hints you have done are remembered in "
                     "$XDG_CONFIG_HOME/umbra-crate/settings.ini (~/.config/umbra-crate/settings.ini "
                     "without XDG_CONFIG_HOME).",
                     "", "", kUsageColumns);
    return out.str();
}

std::string versionText() {
    return "umbra-crate " UMBRA_VERSION "\n";
}
