#pragma once

struct Mix_Chunk;

// The game's two sounds: the music, looping from start-up to the end of the program, and the
// siren, sounding over it on a channel of its own. Both are decoded into memory at
// construction. Without an audio device the sound system stays silent and says nothing.
class SoundSystem {
public:
    static constexpr const char* musicPath = "../sounds/mysteryMusic2.mp3";
    static constexpr const char* sirenPath = "../sounds/siren3.mp3";

    SoundSystem();
    virtual ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Starts the music, looping forever; once, right after construction.
    void playMusic();
    // Plays the siren to its end over the music.
    void playSiren();

    bool hasDevice() const { return deviceOpen; }
    // Sirens the mixer has started since construction.
    int getSirensStarted() const { return sirensStarted; }
    // The mixer channel the music plays on while it runs; -1 without sound.
    int musicChannel() const;

private:
    bool deviceOpen = false;
    Mix_Chunk* music = nullptr;
    Mix_Chunk* siren = nullptr;
    int sirensStarted = 0;
};
