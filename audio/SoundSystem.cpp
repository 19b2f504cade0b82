#include "audio/SoundSystem.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kChannels = 36;
constexpr int kMusicChannel = 0; // reserved: sirens never take it
constexpr int kFrequency = 44100;
constexpr int kChunkBytes = 2048;
constexpr int kLoopForever = -1;

// Some audio back ends write their own complaints to standard error when no sound card is
// there, and the MP3 decoder does on a damaged file; the game stays quiet and simply plays
// without that sound.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && nowhere >= 0) {
            dup2(nowhere, STDERR_FILENO);
        }
        if (nowhere >= 0) {
            close(nowhere);
        }
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

bool openDevice() {
    const QuietStandardError quiet;
    // SDL would otherwise turn SIGINT and SIGTERM into quit events that nobody reads: the game
    // could then no longer be stopped from its console with Ctrl+C.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

SoundSystem::SoundSystem() {
    deviceOpen_ = openDevice();
    if (!deviceOpen_) {
        return;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannel + 1);
    // A file that cannot be read stays null: playing it is silent. The decoder has its own
    // say on a damaged file ("stream size off" and the like), which is no news to the player.
    const QuietStandardError quiet;
    music_ = Mix_LoadWAV(musicPath);
    siren_ = Mix_LoadWAV(sirenPath);
}

SoundSystem::~SoundSystem() {
    if (!deviceOpen_) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_FreeChunk(music_);
    Mix_FreeChunk(siren_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundSystem::playMusic() {
    if (music_) {
        Mix_PlayChannel(kMusicChannel, music_, kLoopForever);
    }
}

void SoundSystem::playSiren() {
    // The first free channel: a siren still sounding from the last game plays on beside it.
    if (siren_ && Mix_PlayChannel(-1, siren_, 0) >= 0) {
        ++sirensStarted_;
    }
}

int SoundSystem::musicChannel() const {
    return music_ && Mix_Playing(kMusicChannel) ? kMusicChannel : -1;
}
