#include "audio/SoundSystem.hpp"

#include "audio/SoundFile.hpp"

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
static_assert(SoundSystem::fullVolume == MIX_MAX_VOLUME, "the game's full volume is the mixer's");

// Some audio back ends write their own complaints to standard error when no sound card is
// there, and the MP3 decoder does on a damaged file; the game stays quiet and simply plays
// without that sound.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY);
        if (saved >= 0 && nowhere >= 0) {
            dup2(nowhere, STDERR_FILENO);
        }
        if (nowhere >= 0) {
            close(nowhere);
        }
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved = -1;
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
    deviceOpen = openDevice();
    if (!deviceOpen) {
        return;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannel + 1);
    // A file that cannot be read stays null: playing it is silent. The decoder has its own
    // say on a damaged file ("stream size off" and the like), which is no news to the player.
    const QuietStandardError quiet;
    music = loadSound(musicPath);
    siren = loadSound(sirenPath);
    pickup = loadSound(pickupPath);
}

SoundSystem::~SoundSystem() {
    if (!deviceOpen) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_FreeChunk(music);
    Mix_FreeChunk(siren);
    Mix_FreeChunk(pickup);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundSystem::playMusic() {
    if (music) {
        Mix_PlayChannel(kMusicChannel, music, kLoopForever);
    }
}

void SoundSystem::playSiren() {
    // The first free channel: a siren still sounding from the last game plays on beside it.
    if (siren && Mix_PlayChannel(-1, siren, 0) >= 0) {
        ++sirensStarted;
    }
}

int SoundSystem::musicChannel() const {
    return music && Mix_Playing(kMusicChannel) ? kMusicChannel : -1;
}

void SoundSystem::playPickup() {
    if (pickup && Mix_PlayChannel(-1, pickup, 0) >= 0) {
        ++pickupsStarted;
    }
}

void SoundSystem::setVolume(int volume) {
    if (deviceOpen) {
        Mix_MasterVolume(volume);
    }
}

void SoundSystem::pauseAll() {
    if (deviceOpen) {
        Mix_Pause(-1);
    }
}

void SoundSystem::resumeAll() {
    if (deviceOpen) {
        Mix_Resume(-1);
    }
}
