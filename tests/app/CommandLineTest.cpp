/*
 * Checks how readCommandLine turns the program's arguments into a GameState and a Launch, whose
 * action says whether to play, print usage, version or settings, or refuse, and whose message says
 * why. launchOf puts a program name in front so each case lists only what a player types, and
 * parse also expects the action to be Play. Tables cover the five positional arguments and their
 * fallbacks, the options that must come before them, the bits that mark display settings as given
 * for this run, and the difficulty and quality options. The last tests start the built executable
 * as a subprocess to check exit statuses and printed text, and open a real Window through GLFW to
 * check the full-screen and windowed sizes.
 */
#include "app/CommandLine.hpp"
#include "app/GameState.hpp"
#include "app/SettingsSaver.hpp"
#include "app/Window.hpp"

#include "tests/support/Subprocess.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the positional table: the arguments typed, then the width, height, title, fps and
// full-screen flag the GameState must hold afterwards.
struct CommandLineCase {
    const char* name;
    std::vector<const char*> args;
    int width;
    int height;
    std::string title;
    int fps;
    bool fullscreen;
};

// argv[0] is the program's own name, so readCommandLine sees the case's arguments from argv[1] on;
// the vector outlives the call, so its data pointer stays valid throughout.
Launch launchOf(const std::vector<const char*>& args, GameState& state) {
    std::vector<const char*> argv = {"umbra-crate"};
    argv.insert(argv.end(), args.begin(), args.end());
    return readCommandLine(static_cast<int>(argv.size()), argv.data(), state);
}

// A fresh GameState each time, so every fallback checked is the struct's own; EXPECT rather than
// ASSERT lets a refused line still hand back its state, with the message shown in the failure.
GameState parse(const std::vector<const char*>& args) {
    GameState state;
    const Launch launch = launchOf(args, state);
    EXPECT_EQ(launch.action, LaunchAction::Play) << launch.message;
    return state;
}

} // namespace

// A bad width leaves 0 while the other four values are still read; a bad fps falls back to 60; a
// flag of 2 counts as full-screen; " 800px" still reads as 800; a sixth argument is ignored; "--"
// ends the options, so "--T" becomes a title; and "--help" in third place is a title too, because
// options are only looked for before the positionals.
TEST(CommandLine, ReadsFivePositionalArgumentsWithFallbacks) {
    const std::vector<CommandLineCase> cases = {
        {"no arguments", {}, 0, 0, "Umbra Crate", 60, true},
        {"four are ignored", {"800", "600", "Test", "60"}, 0, 0, "Umbra Crate", 60, true},
        {"windowed", {"800", "600", "Test", "30", "0"}, 800, 600, "Test", 30, false},
        {"full-screen", {"800", "600", "Test", "30", "1"}, 800, 600, "Test", 30, true},
        {"bad width", {"abc", "600", "Test", "60", "0"}, 0, 600, "Test", 60, false},
        {"bad fps", {"800", "600", "Test", "x", "0"}, 800, 600, "Test", 60, false},
        {"flag 2", {"800", "600", "Test", "60", "2"}, 800, 600, "Test", 60, true},
        {"empty title", {"800", "600", "", "60", "0"}, 800, 600, "", 60, false},
        {"trailing letters", {" 800px", "600", "Test", "60", "0"}, 800, 600, "Test", 60, false},
        {"extra arguments", {"640", "480", "T", "75", "0", "ignored"}, 640, 480, "T", 75, false},
        {"after the end of options", {"--", "640", "480", "--T", "75", "0"}, 640, 480, "--T", 75, false},
        {"a title like an option", {"640", "480", "--help", "75", "0"}, 640, 480, "--help", 75, false},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state = parse(c.args);
        EXPECT_EQ(state.screenWidth, c.width);
        EXPECT_EQ(state.screenHeight, c.height);
        EXPECT_EQ(state.windowTitle, c.title);
        EXPECT_EQ(state.fps, c.fps);
        EXPECT_EQ(state.fullscreen, c.fullscreen);
    }
}

TEST(CommandLine, OneToFourArgumentsAreIgnoredWithAWordOnWhy) {
    const std::string why =
        "umbra-crate needs all five arguments (width height title fps fullscreen) or none: "
        "starting full-screen at the desktop's resolution";
    const std::vector<std::vector<const char*>> cases = {{},
                                                         {"800"},
                                                         {"800", "600"},
                                                         {"800", "600", "T"},
                                                         {"800", "600", "T", "60"},
                                                         {"800", "600", "T", "60", "0"},
                                                         {"--", "800"}};
    for (const std::vector<const char*>& args : cases) {
        SCOPED_TRACE(args.size());
        GameState state;
        const Launch launch = launchOf(args, state);
        EXPECT_EQ(launch.action, LaunchAction::Play);
        // A leading "--" is not an argument, so {"--", "800"} counts one positional and gets the
        // message, while five or zero get none.
        const size_t positional = args.size() - (args.empty() || std::string(args[0]) != "--" ? 0 : 1);
        EXPECT_EQ(launch.message, positional >= 1 && positional <= 4 ? why : "");
        // Any count under five, zero included, starts full-screen; the five-argument case asks for
        // a window with its "0".
        EXPECT_EQ(state.fullscreen, positional < 5);
    }
}

// Help and version are answered even with five arguments after them, and an unknown option is
// refused even then. --window needs a positive WxH: "0x600", "-800x600" and "800x600x2" are all
// refused. "-x" is not an option at all, just one positional argument, which is then ignored.
TEST(CommandLine, OptionsBeforeTheArgumentsAskForHelpVersionOrAreRefused) {
    struct OptionCase {
        std::vector<const char*> args;
        LaunchAction action;
        const char* messageStart;
    };
    const std::vector<OptionCase> cases = {
        {{"--help"}, LaunchAction::PrintUsage, ""},
        {{"-h"}, LaunchAction::PrintUsage, ""},
        {{"--version", "800", "600", "T", "60", "0"}, LaunchAction::PrintVersion, ""},
        {{"-v"}, LaunchAction::PrintVersion, ""},
        {{"--window"}, LaunchAction::Refuse, "--window needs a value: WxH"},
        {{"--window", "800"}, LaunchAction::Refuse, "--window takes WxH, not \"800\""},
        {{"--window", "0x600"}, LaunchAction::Refuse, "--window takes WxH"},
        {{"--window", "800x600x2"}, LaunchAction::Refuse, "--window takes WxH"},
        {{"--window", "-800x600"}, LaunchAction::Refuse, "--window takes WxH"},
        {{"-x"}, LaunchAction::Play, ""}, // not an option: the first of five arguments
        {{"--fast"}, LaunchAction::Refuse, "unknown option --fast"},
        {{"--fast", "800", "600", "T", "60", "0"}, LaunchAction::Refuse, "unknown option --fast"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.args.front());
        GameState state;
        const Launch launch = launchOf(c.args, state);
        EXPECT_EQ(launch.action, c.action);
        // rfind(prefix, 0) == 0 means the message starts with messageStart; the empty prefix
        // matches any message.
        EXPECT_EQ(launch.message.rfind(c.messageStart, 0), 0u) << launch.message;
        // Width 0 also holds for "-x", because a single positional argument is ignored.
        EXPECT_EQ(state.screenWidth, 0) << "nothing is read once the command line is refused or answered";
    }
}

// --window and --fullscreen open the window without the five arguments; what any of them gives
// is marked as given for this run only, so that the settings file keeps its own.
TEST(CommandLine, WindowAndFullScreenOptionsOverrideTheSettingsForThisRun) {
    // display is whether the DisplayGiven bit ends up set in settingsOverridden.
    const struct {
        std::vector<const char*> args;
        int width;
        int height;
        bool fullscreen;
        bool display;
        LaunchAction action;
    } cases[] = {
        {{}, 1024, 600, false, false, LaunchAction::Play},
        {{"--window", "800x600"}, 800, 600, false, true, LaunchAction::Play},
        {{"--fullscreen"}, 0, 0, true, true, LaunchAction::Play},
        {{"--window", "640x480", "--fullscreen"}, 0, 0, true, true, LaunchAction::Play},
        {{"--settings", "--window", "640x480"}, 640, 480, false, true, LaunchAction::PrintSettings},
        {{"--fullscreen", "800", "600", "T", "60", "0"}, 800, 600, false, true, LaunchAction::Play},
    };
    // With no arguments, the remembered window stays as it was and nothing is marked. With
    // --window followed by --fullscreen, the later option wins and the size becomes 0 x 0.
    // --settings still applies --window while it asks for PrintSettings. Five positionals after
    // --fullscreen win over it (800 x 600, windowed), yet the display is still marked as given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        GameState state;
        // As the settings file left it: a remembered window.
        state.fullscreen = false;
        state.screenWidth = 1024;
        state.screenHeight = 600;
        const Launch launch = launchOf(c.args, state);
        EXPECT_EQ(launch.action, c.action) << launch.message;
        EXPECT_EQ(state.screenWidth, c.width);
        EXPECT_EQ(state.screenHeight, c.height);
        EXPECT_EQ(state.fullscreen, c.fullscreen);
        EXPECT_EQ((state.settingsOverridden & SettingsSaver::DisplayGiven) != 0, c.display);
    }
}

// Normal is the fallback both here and in GameState itself. When the option is repeated, the last
// value counts, and positionals may follow.
TEST(CommandLine, TheDifficultyIsNormalUnlessRelaxedIsAskedFor) {
    EXPECT_EQ(parse({}).difficulty, Difficulty::Normal);
    EXPECT_EQ(GameState{}.difficulty, Difficulty::Normal) << "the game's own default";
    EXPECT_EQ(parse({"--difficulty", "relaxed"}).difficulty, Difficulty::Relaxed);
    const GameState both =
        parse({"--difficulty", "relaxed", "--difficulty", "normal", "800", "600", "T", "60", "0"});
    EXPECT_EQ(both.difficulty, Difficulty::Normal) << "the last one counts";
    EXPECT_EQ(both.screenWidth, 800);

    // Both an unknown value and a missing one are refused, the message names the accepted values,
    // and the difficulty stays Normal.
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"--difficulty", "easy"}, std::vector<const char*>{"--difficulty"}}) {
        GameState state;
        const Launch launch = launchOf(args, state);
        EXPECT_EQ(launch.action, LaunchAction::Refuse);
        EXPECT_NE(launch.message.find("relaxed|normal"), std::string::npos) << launch.message;
        EXPECT_EQ(state.difficulty, Difficulty::Normal);
    }
    EXPECT_NE(usageText().find("--difficulty relaxed|normal"), std::string::npos);
}

// The game library draws the full picture unless asked; --quality chooses a level or the
// automatic choice, which starts at full.
TEST(CommandLine, TheQualityLevelIsFullUnlessAnotherOrAutoIsAskedFor) {
    // "auto" switches the automatic choice on and leaves the level at Full; any named level
    // switches it off.
    EXPECT_EQ(GameState{}.quality, QualityLevel::Full);
    EXPECT_FALSE(GameState{}.autoQuality);
    const struct {
        const char* value;
        QualityLevel level;
        bool automatic;
    } cases[] = {
        {"full", QualityLevel::Full, false},     {"high", QualityLevel::High, false},
        {"medium", QualityLevel::Medium, false}, {"low", QualityLevel::Low, false},
        {"auto", QualityLevel::Full, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        GameState state;
        // Starting with autoQuality already true shows that each named level clears it, not merely
        // leaves it alone.
        state.autoQuality = true; // as the executable starts
        const Launch launch = launchOf({"--quality", c.value, "800", "600", "T", "60", "0"}, state);
        EXPECT_EQ(launch.action, LaunchAction::Play);
        EXPECT_EQ(state.quality, c.level);
        EXPECT_EQ(state.autoQuality, c.automatic);
        EXPECT_EQ(state.screenWidth, 800);
    }
    // Both an unknown level and a missing value are refused, and the message lists every accepted
    // value.
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"--quality", "ultra"}, std::vector<const char*>{"--quality"}}) {
        GameState state;
        const Launch launch = launchOf(args, state);
        EXPECT_EQ(launch.action, LaunchAction::Refuse);
        EXPECT_NE(launch.message.find("auto|full|high|medium|low"), std::string::npos) << launch.message;
    }
    EXPECT_NE(usageText().find("--quality auto|full|high|medium|low"), std::string::npos);
}

// DISPLAY and WAYLAND_DISPLAY are removed from the child's environment, and 30.0 is its deadline
// in seconds.
TEST(CommandLine, HelpAndVersionPrintAndEndWithoutAWindow) {
    // No display: a window could not open, so a status of 0 shows that none was tried.
    const ProcessResult help = runProcess({UMBRA_EXECUTABLE, "--help"},
                                          {UMBRA_RUNTIME_ROOT "/bin", {"DISPLAY", "WAYLAND_DISPLAY"}, 30.0});
    EXPECT_EQ(help.exitCode, 0) << help.out << help.err;
    // The help goes to standard output and is exactly usageText().
    EXPECT_EQ(help.out, usageText());
    // The arguments, what fewer do, every option and the keys (HelpSourceTest holds it to every
    // row of the help).
    for (const char* part : {"width height title fps fullscreen",
                             "with fewer",
                             "-h, --help",
                             "-v, --version",
                             "--settings",
                             "--window WxH",
                             "--fullscreen",
                             "W, S",
                             "A, D",
                             "SPACE",
                             "right mouse button",
                             "mouse wheel",
                             "\n  P ",
                             "\n  M, - and +",
                             "F1 ",
                             "F11",
                             "\n  F2 ",
                             "\n  F10 ",
                             "Escape",
                             "left stick",
                             "settings.ini"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }

    const ProcessResult version = runProcess(
        {UMBRA_EXECUTABLE, "--version"}, {UMBRA_RUNTIME_ROOT "/bin", {"DISPLAY", "WAYLAND_DISPLAY"}, 30.0});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "umbra-crate " UMBRA_VERSION "\n");

    const ProcessResult unknown = runProcess(
        {UMBRA_EXECUTABLE, "--fast"}, {UMBRA_RUNTIME_ROOT "/bin", {"DISPLAY", "WAYLAND_DISPLAY"}, 30.0});
    // An unknown option ends with status 2, prints nothing on standard output and puts its reason
    // first on standard error.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err.rfind("unknown option --fast", 0), 0u) << unknown.err;
}

// 800 x 600 is asked for full-screen. Unless the monitor offers that mode, Window writes the
// monitor's current mode back into state's width and height and opens on the primary monitor at
// that size.
TEST(CommandLine, FullScreenReplacesASizeTheMonitorDoesNotOfferWithItsMode) {
    GameState state = parse({"800", "600", "Test", "30", "1"});
    Window window(state.screenWidth, state.screenHeight, state.fps, state.fullscreen, state.windowTitle);
    const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
    ASSERT_NE(mode, nullptr);
    int count = 0;
    const GLFWvidmode* modes = glfwGetVideoModes(glfwGetPrimaryMonitor(), &count);
    for (int i = 0; i < count; ++i) {
        if (modes[i].width == 800 && modes[i].height == 600) {
            // On such a monitor the requested size is kept, so the comparison below would not
            // hold.
            GTEST_SKIP() << "this monitor offers 800 x 600, which full-screen mode then keeps";
        }
    }
    EXPECT_EQ(state.screenWidth, mode->width);
    EXPECT_EQ(state.screenHeight, mode->height);
    EXPECT_EQ(glfwGetWindowMonitor(window.handle), glfwGetPrimaryMonitor());
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window.handle, &width, &height);
    EXPECT_EQ(width, mode->width);
    EXPECT_EQ(height, mode->height);
}

// A windowed start gets a resizable window at the requested size, no monitor, a disabled cursor
// and a core profile context.
TEST(CommandLine, WindowedKeepsTheRequestedSize) {
    GameState state = parse({"800", "600", "Test", "30", "0"});
    Window window(state.screenWidth, state.screenHeight, state.fps, state.fullscreen, state.windowTitle);
    EXPECT_EQ(glfwGetWindowMonitor(window.handle), nullptr);
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window.handle, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(glfwGetWindowAttrib(window.handle, GLFW_RESIZABLE), GLFW_TRUE) << "the player may resize it";
    EXPECT_EQ(glfwGetInputMode(window.handle, GLFW_CURSOR), GLFW_CURSOR_DISABLED);
    const int major = glfwGetWindowAttrib(window.handle, GLFW_CONTEXT_VERSION_MAJOR);
    const int minor = glfwGetWindowAttrib(window.handle, GLFW_CONTEXT_VERSION_MINOR);
    // major * 10 + minor puts versions in order: 3.3 gives 33, 4.6 gives 46, and both pass.
    EXPECT_GE(major * 10 + minor, 33) << "a 3.3 request may be met by any later core context";
    EXPECT_EQ(glfwGetWindowAttrib(window.handle, GLFW_OPENGL_PROFILE), GLFW_OPENGL_CORE_PROFILE);
}

// "abc" falls back to width 0, as in the table above, so the window cannot open and the process
// ends with status 1. The empty list keeps the display in the environment.
TEST(StartupFailure, UnusableWidthCannotOpenTheWindow) {
    ProcessResult result = runProcess({UMBRA_EXECUTABLE, "abc", "600", "Test", "60", "0"},
                                      {UMBRA_RUNTIME_ROOT "/bin", {}, 30.0});
    ASSERT_FALSE(result.timedOut) << "the error path must not wait on a closed standard input";
    EXPECT_EQ(result.exitCode, 1);
    // The error is printed on standard output, not standard error, and starts the output.
    EXPECT_EQ(result.out.rfind("ERROR: Could not open GLFWwindow!\n", 0), 0u) << result.out;
}

// Without a display, GLFW's initialisation fails before any window is tried, and that also ends
// with status 1.
TEST(StartupFailure, NoDisplayCannotInitialiseGlfw) {
    ProcessResult result = runProcess({UMBRA_EXECUTABLE, "800", "600", "Test", "60", "0"},
                                      {UMBRA_RUNTIME_ROOT "/bin", {"DISPLAY", "WAYLAND_DISPLAY"}, 30.0});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out.rfind("ERROR: Could not initialise GLFW!\n", 0), 0u) << result.out;
}

TEST(Startup, TheGameStartsCleanlyAndKeepsRunning) {
    // Killed at the deadline: a game that is still running then has started without a fault.
    ProcessResult result =
        runProcess({UMBRA_EXECUTABLE, "320", "240", "Test", "60", "0"}, {UMBRA_RUNTIME_ROOT "/bin", {}, 8.0});
    // timedOut means the game was still running at the 8 s deadline.
    EXPECT_TRUE(result.timedOut) << "exit " << result.exitCode << "\n" << result.out << result.err;
    EXPECT_EQ(result.out, "") << "start-up printed errors";
}
