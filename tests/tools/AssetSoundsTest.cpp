// Every sound decodes through SDL2_mixer (on the dummy audio driver: no sound card needed)
// to their intended lengths; the music loops without a click and the siren fades in and out.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class AssetSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        ASSERT_EQ(frequency, 44100);
        ASSERT_EQ(channels, 2);
        ASSERT_EQ(format, AUDIO_S16SYS);
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_Quit();
    }

    // Decoded stereo frames, interleaved left and right.
    std::vector<std::int16_t> decode(const char* name) {
        std::string path = std::string(UMBRA_RUNTIME_ROOT) + "/sounds/" + name;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            ADD_FAILURE() << path << ": " << Mix_GetError();
            return {};
        }
        const std::int16_t* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        std::vector<std::int16_t> out(samples, samples + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        return out;
    }
};

double rms(const std::vector<std::int16_t>& s, size_t firstFrame, size_t frames) {
    double sum = 0.0;
    for (size_t i = firstFrame * 2; i < (firstFrame + frames) * 2; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / (frames * 2.0));
}

} // namespace

TEST_F(AssetSoundsTest, TheMusicIsAFortyEightSecondSeamlessLoop) {
    std::vector<std::int16_t> music = decode("mysteryMusic2.mp3");
    ASSERT_FALSE(music.empty());
    const size_t frames = music.size() / 2;
    // The encoder's delay and padding are trimmed by the decoder through the Info tag.
    EXPECT_EQ(frames, 48u * 44100u);

    EXPECT_GT(rms(music, 0, frames), 1500.0) << "the music is nearly silent";
    // Played around the loop, the step from the last frame to the first is no larger than
    // the steps between neighbouring frames elsewhere: no click.
    double typical = 0.0, largest = 0.0;
    for (size_t i = 1; i < frames; ++i)
        for (int c = 0; c < 2; ++c) {
            double step = std::fabs(static_cast<double>(music[i * 2 + c]) - music[(i - 1) * 2 + c]);
            typical += step;
            largest = std::max(largest, step);
        }
    typical /= (frames - 1) * 2.0;
    for (int c = 0; c < 2; ++c) {
        double seam = std::fabs(static_cast<double>(music[c]) - music[(frames - 1) * 2 + c]);
        EXPECT_LT(seam, 4.0 * typical + 64.0) << "a click where the loop wraps, channel " << c;
    }
    // Loudness continues across the seam as well.
    double end = rms(music, frames - 4410, 4410), start = rms(music, 0, 4410);
    EXPECT_LT(std::fabs(end - start), 0.35 * std::max(end, start));
}

TEST_F(AssetSoundsTest, TheSirenIsThreeSecondsWithShortFades) {
    std::vector<std::int16_t> siren = decode("siren3.mp3");
    ASSERT_FALSE(siren.empty());
    const size_t frames = siren.size() / 2;
    EXPECT_EQ(frames, 3u * 44100u);
    double middle = rms(siren, frames / 2 - 4410, 8820);
    EXPECT_GT(middle, 5000.0) << "the siren is too quiet";
    EXPECT_LT(rms(siren, 0, 44), 0.2 * middle) << "no fade-in";
    EXPECT_LT(rms(siren, frames - 220, 220), 0.2 * middle) << "no fade-out";
}

TEST_F(AssetSoundsTest, TheCoinsChimeIsShortAndDiesAwayWithinIt) {
    std::vector<std::int16_t> chime = decode("coin.mp3");
    ASSERT_FALSE(chime.empty());
    const size_t frames = chime.size() / 2;
    EXPECT_EQ(frames, 17640u) << "0.4 seconds";
    const double first = rms(chime, 0, 4410);
    EXPECT_GT(first, 3000.0) << "it rings at once";
    EXPECT_LT(rms(chime, frames - 441, 441), 0.05 * first) << "and is gone by its end";
}
