/*
 * Parses the command line into a GameState and a Launch, and builds the help text from the same
 * option table. readCommandLine takes options until the first argument that is not one, or until
 * "--". Help and version end the parse at once, and any bad option or value refuses the launch.
 * Each option writes straight into state and sets its settingsOverridden bit. The arguments that
 * remain are the five positional ones, read only when there are at least five. commandLineOptions
 * joins four fixed entries to kValueOptions, so usageText and the F1 page list the same options.
 */
#include "app/CommandLine.hpp"

#include "app/GameState.hpp"
#include "app/HelpSource.hpp"
#include "app/SettingsSaver.hpp"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// Extraction failure gives the fallback, but a readable prefix is kept: "12abc" gives 12. For bool
// only "0" and "1" read, so "yes" gives the fallback.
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
    // Matched exactly against the argument, including its leading "--".
    const char* name;
    const char* value; // how the usage names the value
    const char* summary;
    const char* help;
    // False when the value is not one the option takes.
    bool (*apply)(GameState& state, const std::string& value);
};

// An unknown value returns false and leaves state and its override bit untouched.
bool applyDifficulty(GameState& state, const std::string& value) {
    if (value == "normal") {
        state.difficulty = Difficulty::Normal;
    } else if (value == "relaxed") {
        state.difficulty = Difficulty::Relaxed;
    } else {
        return false;
    }
    state.settingsOverridden |= SettingsSaver::DifficultyGiven;
    return true;
}

// WxH: two whole numbers that a window can have.
bool applyWindowOption(GameState& state, const std::string& value) {
    const size_t x = value.find('x');
    // Every character must be a digit or 'x', with an 'x' neither first nor last, in at most 11
    // characters. That leaves each side at most 9 digits, which std::stoi reads without
    // overflowing an int.
    if (x == std::string::npos || x == 0 || x + 1 == value.size() ||
        value.find_first_not_of("0123456789x") != std::string::npos || value.size() > 11) {
        return false;
    }
    const int width = std::stoi(value.substr(0, x));
    const std::string rest = value.substr(x + 1);
    // A second 'x', as in "12x3x4", is refused.
    if (rest.find('x') != std::string::npos) {
        return false;
    }
    const int height = std::stoi(rest);
    // Zero sides, as in "0x720", are refused.
    if (width < 1 || height < 1) {
        return false;
    }
    state.screenWidth = width;
    state.screenHeight = height;
    state.fullscreen = false;
    state.settingsOverridden |= SettingsSaver::DisplayGiven;
    return true;
}

bool applyQualityOption(GameState& state, const std::string& value) {
    // The bit is set before the value is checked. A bad value still refuses the whole launch.
    state.settingsOverridden |= SettingsSaver::QualityGiven;
    if (value == "auto") {
        state.autoQuality = true;
        // auto begins at the full level and leaves the stepping to autoQuality.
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
    {"--window", "WxH", "a window of that size instead of full-screen",
     "a window of that size (1280x720, say) instead of full-screen, without the five arguments",
     applyWindowOption},
};

// Linear search of the table; nullptr means the caller refuses the option as unknown.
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

// Returned with a Play action, not a refusal: the game still starts, with the positional arguments
// ignored.
const char* const kPartialArguments =
    "umbra-crate needs all five arguments (width height title fps fullscreen) or none: starting "
    "full-screen at the desktop's resolution";

// An option's lines in the usage: its name and value, then its help in a column of its own,
// broken into lines between words.
std::string wrapped(const std::string& head, const std::string& help) {
    // A head longer than 21 characters, plus its two-space indent, goes on a line of its own. A
    // shorter head is padded with spaces to column 23. "  --difficulty relaxed|normal" is 29
    // characters, so its help starts below. "  --settings" is 12 and shares its line.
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

// Each refusal carries the pointer to --help, so the caller prints the message as it is.
Launch refuse(const std::string& why) {
    return {LaunchAction::Refuse, why + " (umbra-crate --help lists the options)"};
}

// Fewer than five leaves state as it was. More than five reads the first five and ignores the
// rest. An unreadable width or height gives 0, fps gives 60 and the flag gives true.
void readPositional(int count, const char* const* args, GameState& state) {
    if (count < 5) {
        return;
    }
    state.screenWidth = readOr(args[0], 0);
    state.screenHeight = readOr(args[1], 0);
    state.fps = readOr(args[3], 60);
    state.fullscreen = readOr(args[4], true);
    state.windowTitle = args[2];
    state.settingsOverridden |= SettingsSaver::DisplayGiven;
}

// Only -h and -v are single-dash options, so an argument such as "-5" is read as a positional one.
bool isOption(const char* arg) {
    return std::strncmp(arg, "--", 2) == 0 || std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "-v") == 0;
}

} // namespace

Launch readCommandLine(int argc, const char* const* argv, GameState& state) {
    int next = 1;
    bool printSettings = false;
    // Options are read only before the first positional argument. An option after it counts as
    // positional.
    while (next < argc && isOption(argv[next])) {
        const std::string name = argv[next++];
        if (name == "--") {
            break; // what follows are the five arguments, even if one starts with "--"
        }
        if (name == "--help" || name == "-h") {
            // Help and version return before anything later is checked, so "--help --bogus" still
            // prints the usage.
            return {LaunchAction::PrintUsage, {}};
        }
        if (name == "--version" || name == "-v") {
            return {LaunchAction::PrintVersion, {}};
        }
        if (name == "--settings") {
            printSettings = true;
            continue;
        }
        if (name == "--fullscreen") {
            state.fullscreen = true;
            state.screenWidth = 0; // the desktop's resolution
            state.screenHeight = 0;
            state.settingsOverridden |= SettingsSaver::DisplayGiven;
            continue;
        }
        const ValueOption* option = findValueOption(name);
        if (!option) {
            return refuse("unknown option " + name);
        }
        // The option was the last argument, with no value after it.
        if (next >= argc) {
            return refuse(name + " needs a value: " + option->value);
        }
        const std::string value = argv[next++];
        if (!option->apply(state, value)) {
            return refuse(name + " takes " + option->value + ", not \"" + value + "\"");
        }
    }
    // next now points at the first positional argument. For "umbra-crate --window 800x600 1280
    // 720", positional is 2.
    const int positional = argc - next;
    readPositional(positional, argv + next, state);
    const LaunchAction action = printSettings ? LaunchAction::PrintSettings : LaunchAction::Play;
    // With one to four positional arguments the launch still plays, or prints settings, with the
    // options applied. kPartialArguments is the message.
    if (positional > 0 && positional < 5) {
        return {action, kPartialArguments};
    }
    return {action, {}};
}

// The four options without a value come first, then each value option in table order.
std::vector<CommandLineOption> commandLineOptions() {
    std::vector<CommandLineOption> options = {
        {"-h, --help", "", "print the usage, the options and the keys, and end", "print this and end"},
        {"-v, --version", "", "print the version and end", "print the version and end"},
        {"--settings", "", "print the settings in effect and end",
         "print the settings in effect (key=value, with the file they come from) and end"},
        {"--fullscreen", "", "full-screen at the desktop's resolution",
         "full-screen at the desktop's resolution, without the five arguments"},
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
        // The head is the name alone, or the name and its value's form, separated by a space.
        out << wrapped(option.value.empty() ? option.name : option.name + " " + option.value, option.help);
    }
    out << helpAsPlainText(kUsageColumns) << "\n"
        << wrapWords("What the menu sets, the sound level, the window's size and the hints you have done are "
                     "remembered in $XDG_CONFIG_HOME/umbra-crate/settings.ini "
                     "(~/.config/umbra-crate/settings.ini without XDG_CONFIG_HOME). An option overrides the "
                     "file for that run only. The first run, with no settings file yet, starts with the "
                     "difficulty choice.",
                     "", "", kUsageColumns);
    return out.str();
}

std::string versionText() {
    // UMBRA_VERSION has to expand to a string literal, since it is joined to the text at compile
    // time.
    return "umbra-crate " UMBRA_VERSION "\n";
}
