#include "audio/SoundSystem.hpp"

#include "tests/support/Subprocess.hpp"
#include "tests/support/TempDir.hpp"

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Runs the sound system through its whole life and returns everything it printed.
std::string outputOfAWholeRun() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        SoundSystem sound;
        sound.playMusic();
        sound.playSiren();
        EXPECT_EQ(sound.getSirensStarted(), sound.hasDevice() ? 1 : 0);
    }
    return testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
}

} // namespace

// Whatever the machine has, the sound system never talks; here, without a sound card, the
// audio back ends find no device and complain to standard error unless they are kept quiet.
TEST(SoundSystem, StaysQuietWithTheMachinesOwnAudioDriver) {
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(outputOfAWholeRun(), "");
}

TEST(SoundSystem, WithoutADeviceEverythingIsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    SoundSystem sound;
    sound.playMusic();
    sound.playSiren();
    sound.playSiren();
    EXPECT_FALSE(sound.hasDevice());
    EXPECT_EQ(sound.musicChannel(), -1);
    EXPECT_EQ(sound.getSirensStarted(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(SoundSystem, TheMusicLoopsOnItsChannelAndEachSirenSoundsOverIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundSystem sound;
    ASSERT_TRUE(sound.hasDevice());
    EXPECT_EQ(Mix_AllocateChannels(-1), 36);
    EXPECT_EQ(Mix_Playing(-1), 0);

    sound.playMusic();
    const int music = sound.musicChannel();
    ASSERT_GE(music, 0);
    EXPECT_EQ(Mix_Playing(-1), 1);

    sound.playSiren();
    EXPECT_EQ(sound.getSirensStarted(), 1);
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_TRUE(Mix_Playing(music));
    EXPECT_FALSE(Mix_Paused(music));
    EXPECT_EQ(Mix_Volume(music, -1), MIX_MAX_VOLUME);

    // A siren from an earlier game that is still sounding does not cut off the next one.
    sound.playSiren();
    EXPECT_EQ(sound.getSirensStarted(), 2);
    EXPECT_EQ(Mix_Playing(-1), 3);
}

TEST(SoundSystem, MissingSoundFilesPlayNothingAndSayNothing) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    std::filesystem::create_directories(std::filesystem::path(dir.path) / "bin");
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(dir.path) / "bin");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        SoundSystem sound;
        EXPECT_TRUE(sound.hasDevice());
        sound.playMusic();
        sound.playSiren();
        EXPECT_EQ(sound.musicChannel(), -1);
        EXPECT_EQ(sound.getSirensStarted(), 0);
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr(), "");
    std::filesystem::current_path(home);
}

TEST(SoundSystem, TheGamePlaysOnWithoutASoundCardAndSaysNothing) {
    // Killed at the deadline: a game still running then has started and played without a fault.
    const ProcessResult result = runProcess({UMBRA_EXECUTABLE, "320", "240", "Test", "60", "0"},
                                            {UMBRA_RUNTIME_ROOT "/bin", {"SDL_AUDIODRIVER"}, 8.0});
    EXPECT_TRUE(result.timedOut) << "exit " << result.exitCode;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}
