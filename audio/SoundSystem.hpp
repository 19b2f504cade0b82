#pragma once

struct Mix_Chunk;

// The game's sounds: the music, looping from start-up to the end of the program, the siren,
// sounding over it on a channel of its own, and the chime of a coin taken. All are decoded
// into memory at construction. Without an audio device the sound system stays silent and says nothing.
class SoundSystem {
public:
    static constexpr const char* musicPath = "../sounds/mysteryMusic2.mp3";
    static constexpr const char* sirenPath = "../sounds/siren3.mp3";
    static constexpr const char* pickupPath = "../sounds/coin.mp3";
    // The mixer's full volume, where every sound plays at first.
    static constexpr int fullVolume = 128;

    SoundSystem();
    virtual ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Starts the music, looping forever; once, right after construction.
    void playMusic();
    // Plays the siren to its end over the music.
    void playSiren();
    // Plays the coin's chime over whatever sounds.
    void playPickup();

    // The volume of everything, from 0 (silent) to fullVolume.
    void setVolume(int volume);
    // Holds every sound where it is, and lets them all go on.
    void pauseAll();
    void resumeAll();

    bool hasDevice() const { return deviceOpen; }
    // Sirens and chimes the mixer has started since construction.
    int getSirensStarted() const { return sirensStarted; }
    int getPickupsStarted() const { return pickupsStarted; }
    // The mixer channel the music plays on while it runs; -1 without sound.
    int musicChannel() const;

private:
    bool deviceOpen = false;
    Mix_Chunk* music = nullptr;
    Mix_Chunk* siren = nullptr;
    Mix_Chunk* pickup = nullptr;
    int sirensStarted = 0;
    int pickupsStarted = 0;
};
