/*
 * Drives the sound keys through a fixture game and checks, after each press, the mixer's master
 * volume, the HUD line and what the settings file holds. A second test starts the real executable
 * against a damaged settings file. The fixture points SDL at its silent audio driver and the
 * settings at a temporary home, so every save and read here touches only that folder. Settings are
 * written only when saveSettingsNow is called, so each check of the file follows one.
 */
#include "app/SoundControls.hpp"

#include "app/GameSettings.hpp"
#include "app/GameState.hpp"
#include "app/Overlays.hpp"
#include "audio/SoundSystem.hpp"

#include "tests/support/GameFixture.hpp"
#include "tests/support/OrdinaryFileAccess.hpp"
#include "tests/support/Subprocess.hpp"
#include "tests/support/TempDir.hpp"

#include <GLFW/glfw3.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class SoundControlsTest : public GameFixture {
protected:
    void SetUp() override {
        // Set before the fixture's own SetUp so the sound system it builds opens a silent device,
        // which the first test asserts exists.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        GameFixture::SetUp();
        // Inside the temporary home, so saving never reaches a real settings file.
        game.settingsPath = home.file("umbra-crate/settings.ini");
    }

    // The sound level's line on the screen, or "" when none shows.
    static std::string levelShown() {
        for (const HudLine& line : overlayLines(game.screenWidth, game.screenHeight)) {
            // rfind with position 0 can only match at the start, so this is a prefix test for
            // either wording.
            if (line.text.rfind("Volume", 0) == 0 || line.text.rfind("Sound", 0) == 0) {
                return line.text;
            }
        }
        return "";
    }

    TempDir home;
};

} // namespace

TEST_F(SoundControlsTest, EachKeySetsTheMixersVolumeShowsTheLevelAndRemembersIt) {
    ASSERT_TRUE(game.soundSystem->hasDevice());
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME) << "full volume unless told otherwise";
    EXPECT_EQ(levelShown(), "");

    struct Step {
        int key;
        int volume; // the mixer's, 0 to 128
        const char* shown;
        int level;
        bool muted;
    };
    // Each level is a tenth of 128, rounded: 9 gives 115.2, so 115, and 8 gives 102.4, so 102. M
    // toggles mute but keeps the level, and the last step shows louder stops at 10.
    const Step steps[] = {
        {GLFW_KEY_MINUS, 115, "Volume: 90%", 9, false},
        {GLFW_KEY_KP_SUBTRACT, 102, "Volume: 80%", 8, false},
        {GLFW_KEY_M, 0, "Sound: off", 8, true},
        {GLFW_KEY_M, 102, "Volume: 80%", 8, false},
        {GLFW_KEY_M, 0, "Sound: off", 8, true},
        {GLFW_KEY_EQUAL, 115, "Volume: 90%", 9, false}, // louder unmutes
        {GLFW_KEY_KP_ADD, 128, "Volume: 100%", 10, false},
        {GLFW_KEY_EQUAL, 128, "Volume: 100%", 10, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shown);
        // Three seconds between steps is more than the two a line stays up, so no earlier press's
        // line is still showing.
        driver->setClock(driver->getClock() + 3.0);
        driver->tap(step.key);
        EXPECT_EQ(Mix_MasterVolume(-1), step.volume);
        EXPECT_EQ(levelShown(), step.shown);
        saveSettingsNow();
        const SettingsRead saved = readSettings(game.settingsPath);
        EXPECT_TRUE(saved.problems.empty());
        EXPECT_EQ(saved.settings.volume, step.level);
        EXPECT_EQ(saved.settings.muted, step.muted);
    }
    // Twelve steps down from 10 would pass zero, so this shows the level stops at 0.
    for (int i = 0; i < 12; ++i) {
        driver->tap(GLFW_KEY_MINUS);
    }
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    EXPECT_EQ(levelShown(), "Volume: 0%");
    // The twelve taps share one clock time, so the line must outlast 1.9 seconds and be gone at
    // 2.1.
    driver->setClock(driver->getClock() + 1.9);
    EXPECT_EQ(levelShown(), "Volume: 0%");
    driver->setClock(driver->getClock() + 0.2);
    EXPECT_EQ(levelShown(), "") << "two seconds";
    EXPECT_FALSE(game.pause.paused) << "no key of these pauses";

    // The next run starts where this one left the sound.
    saveSettingsNow();
    // Set to 10 first, so the 0 checked below can only come from the file.
    game.sound.volumeLevel = 10;
    loadGameSettings();
    applySoundLevel();
    EXPECT_EQ(game.sound.volumeLevel, 0);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);

    // A settings folder the game may not write: said once, and the keys still work.
    fs::permissions(home.file("umbra-crate"), fs::perms::owner_read | fs::perms::owner_exec);
    const OrdinaryFileAccess asAUser;
    ASSERT_TRUE(asAUser.holds());
    testing::internal::CaptureStdout();
    driver->tap(GLFW_KEY_EQUAL);
    saveSettingsNow();
    driver->tap(GLFW_KEY_EQUAL);
    saveSettingsNow();
    const std::string said = testing::internal::GetCapturedStdout();
    // Two steps up from 0 give level 2, and a fifth of 128 is 25.6, rounded to 26.
    EXPECT_EQ(Mix_MasterVolume(-1), 26);
    EXPECT_EQ(said.rfind("Settings not saved to " + game.settingsPath + ": ", 0), 0u) << said;
    // Two saves failed, yet there is one newline and it is at the very end, so the failure is
    // printed once.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    EXPECT_EQ(readSettings(game.settingsPath).settings.volume, 0) << "the last level saved stays";
}

// The game as a player starts it: the level from the settings, a damaged file reported in one
// line and left as it is, and a word on arguments it cannot use before it starts full-screen.
TEST(SoundSettings, TheGameReportsADamagedSettingsFileInOneLineAndPlaysOn) {
    TempDir config;
    fs::create_directories(config.file("umbra-crate"));
    const std::string damaged = config.write("umbra-crate/settings.ini", "[sound]\nvolume=loud\n");
    // The child process inherits this, so the game looks for its settings under the temporary
    // folder.
    setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
    // Killed at the deadline: a game still running then has started and played on.
    const ProcessResult result =
        runProcess({UMBRA_EXECUTABLE, "640", "480"}, {UMBRA_RUNTIME_ROOT "/bin", {}, 8.0});
    // Timing out is the pass: an exit before eight seconds would mean the damaged file stopped the
    // game.
    EXPECT_TRUE(result.timedOut) << "exit " << result.exitCode << "\n" << result.out << result.err;
    EXPECT_EQ(result.out,
              damaged +
                  ": line 2: volume takes a whole number from 0 to 10, not \"loud\" (the line is skipped)\n");
    EXPECT_EQ(result.err, "umbra-crate needs all five arguments (width height title fps fullscreen) or none: "
                          "starting full-screen at the desktop's resolution\n");
    std::ifstream file(damaged);
    std::string first;
    std::getline(file, first);
    EXPECT_EQ(first, "[sound]") << "the file is left as it was";
}
