#include "audio/SoundFile.hpp"

#include "app/StartupBudget.hpp"

#include "tests/support/TempDir.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mixer open on the silent device, in the format the game asks for.
class OpenMixer {
public:
    OpenMixer() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_AUDIO);
        open = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
        Mix_QuerySpec(&frequency, &format, &channels);
    }
    ~OpenMixer() {
        if (open) {
            Mix_CloseAudio();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    OpenMixer(const OpenMixer&) = delete;
    OpenMixer& operator=(const OpenMixer&) = delete;

    double seconds(const Mix_Chunk& chunk) const {
        return static_cast<double>(chunk.alen) / (SDL_AUDIO_BITSIZE(format) / 8 * channels) / frequency;
    }

    bool open = false;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
};

std::string little32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}

// 8-bit mono PCM of silence.
std::string writeWave(const TempDir& dir, const std::string& name, uint32_t frequency, uint32_t frames) {
    const std::string format = little32(16) + std::string{1, 0, 1, 0} + little32(frequency) +
                               little32(frequency) + std::string{1, 0, 8, 0};
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << "RIFF" << little32(36 + frames) << "WAVEfmt " << format << "data"
                                          << little32(frames) << std::string(frames, '\x80');
    return path;
}

struct Loaded {
    Mix_Chunk* chunk;
    std::string output;
};

Loaded load(const std::string& path) {
    testing::internal::CaptureStdout();
    Mix_Chunk* chunk = loadSound(path.c_str());
    return {chunk, testing::internal::GetCapturedStdout()};
}

} // namespace

// The game's own decoding gives the music and the siren as long as the mixer's own loader does.
TEST(SoundFile, TheGamesSoundsDecodeWholeIntoTheMixersFormat) {
    const OpenMixer mixer;
    ASSERT_TRUE(mixer.open);
    for (const char* path : {"../sounds/mysteryMusic2.mp3", "../sounds/siren3.mp3"}) {
        SCOPED_TRACE(path);
        const Loaded ours = load(path);
        Mix_Chunk* theirs = Mix_LoadWAV(path);
        ASSERT_NE(ours.chunk, nullptr);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(ours.output, "");
        EXPECT_GT(mixer.seconds(*ours.chunk), 1.0);
        EXPECT_NEAR(mixer.seconds(*ours.chunk), mixer.seconds(*theirs), 0.05);
        Mix_FreeChunk(ours.chunk);
        Mix_FreeChunk(theirs);
    }
}

TEST(SoundFile, AShortWaveIsConvertedToTheMixersRate) {
    const OpenMixer mixer;
    ASSERT_TRUE(mixer.open);
    const TempDir dir;
    const Loaded two = load(writeWave(dir, "two.wav", 8000, 16000));
    ASSERT_NE(two.chunk, nullptr);
    EXPECT_EQ(mixer.seconds(*two.chunk), 2.0);
    Mix_FreeChunk(two.chunk);
}

// The length is worked out before anything is converted: a small file that would play for
// days is refused at once, in a line that names it.
TEST(SoundFile, SoundsLongerThanTheBoundAndFilesThatAreNoneAreRefusedAndNamed) {
    const OpenMixer mixer;
    ASSERT_TRUE(mixer.open);
    const TempDir dir;
    for (const auto& [name, frequency, frames] :
         {std::tuple<const char*, uint32_t, uint32_t>{"slow.wav", 1, 1 << 20}, {"long.wav", 100, 60100}}) {
        const std::string path = writeWave(dir, name, frequency, frames);
        const Loaded refused = load(path);
        EXPECT_EQ(refused.chunk, nullptr) << name;
        EXPECT_EQ(refused.output, path + " plays longer than the longest allowed, 600 seconds\n");
    }
    const std::string fifo = dir.file("fifo.mp3");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const Loaded notAFile = load(fifo);
    EXPECT_EQ(notAFile.chunk, nullptr);
    EXPECT_EQ(notAFile.output, fifo + " is not a regular file\n");

    const Loaded missing = load(dir.file("missing.mp3"));
    EXPECT_EQ(missing.chunk, nullptr);
    EXPECT_EQ(missing.output, "") << "a missing sound stays silent";
}

// During start-up a sound may take only what is left of the budget on decoded sound: past it,
// decoding stops and the game refuses to start, naming the sounds largest first.
TEST(SoundFile, DuringStartUpASoundPastWhatIsLeftOfTheBudgetRefusesToStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const std::string path = writeWave(dir, "second.wav", 44100, 44100); // 176 400 bytes decoded
    const std::uint64_t earlier = startupBudget::kSoundBytes - 100000;
    EXPECT_EXIT(
        {
            std::fclose(stdin);
            dup2(STDERR_FILENO, STDOUT_FILENO); // the refusal's lines, where the check reads them
            OpenMixer mixer;
            beginStartupBudget();
            spendStartupBudget(BudgetItem::SoundBytes, "../sounds/music.mp3", earlier);
            loadSound(path.c_str());
        },
        ::testing::ExitedWithCode(1),
        // The sounds largest first, the one cut short with what it would at least have taken.
        "ERROR: The game's files take more than its start-up budget: " +
            std::to_string(startupBudget::kSoundBytes + 4) +
            " bytes of decoded sound, more than the largest allowed, " +
            std::to_string(startupBudget::kSoundBytes) + " bytes.\\.\\./sounds/music\\.mp3 " +
            std::to_string(earlier) + " bytes.[^ ]+/second\\.wav 100004 bytes.Press Enter");
}
