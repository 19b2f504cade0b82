/*
 * Loads one sound file into a mixer chunk in the mixer's own sample format. loadSound reads the
 * file within its size bound and asks the mixer for its format. It caps the decoded length at the
 * smaller of the per-sound bound and what is left of the start-up budget. A WAVE file is decoded
 * by SDL and anything else by mpg123. Both paths feed a Converter, which resamples and converts
 * into a growing SampleBuffer and checks the cap before each block. On success the bytes are
 * counted against the budget, and the buffer is handed over to a Mix_Chunk that frees it.
 */
#include "audio/SoundFile.hpp"

#include "app/AssetFile.hpp"
#include "app/StartupBudget.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Decoded input goes to the converter in blocks of this many bytes, so that its work buffers
// stay small whatever the length of the sound.
constexpr std::size_t kBlockBytes = 64 * 1024;

enum class Decoded { Whole, Failed, TooLong };

struct MixerFormat {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The most a sound may decode to, in the mixer's frames: the bound on one sound, or what is
    // left of the start-up budget when that is less.
    std::uint64_t largestFrames = 0;

    // For example, AUDIO_S16 in stereo gives 16 / 8 * 2 = 4 bytes. An unusable format gives 0,
    // which loadSound turns away.
    int frameBytes() const { return SDL_AUDIO_BITSIZE(format) / 8 * channels; }
};

// Samples in the mixer's format, in memory the mixer frees with the chunk.
class SampleBuffer {
public:
    ~SampleBuffer() { SDL_free(bytes); }
    SampleBuffer() = default;
    SampleBuffer(const SampleBuffer&) = delete;
    SampleBuffer& operator=(const SampleBuffer&) = delete;

    // Returns a pointer to count new bytes at the end and grows the buffer to the larger of what
    // is needed and double the old capacity. From empty, 100 bytes makes capacity 100, and 150
    // more makes it max(250, 200) = 250. It returns null if reallocation fails, leaving size and
    // bytes as they were.
    Uint8* tail(std::size_t count) {
        if (size + count > capacity) {
            const std::size_t grown = std::max(size + count, capacity * 2);
            auto* moved = static_cast<Uint8*>(SDL_realloc(bytes, grown));
            if (!moved) {
                return nullptr;
            }
            bytes = moved;
            capacity = grown;
        }
        Uint8* at = bytes + size;
        size += count;
        return at;
    }
    void shrinkBy(std::size_t count) { size -= count; }
    // The caller takes the memory, and the destructor then frees nothing.
    Uint8* release() {
        Uint8* taken = bytes;
        bytes = nullptr;
        return taken;
    }

    Uint8* bytes = nullptr;
    std::size_t size = 0;

private:
    std::size_t capacity = 0;
};

// One source format converted to the mixer's, stopping at the bound on decoded sound: before
// each block is converted, the length it brings the sound to is worked out from the frames
// put in so far.
class Converter {
public:
    // startBytes records how much the buffer already holds, so this converter's trim and bound
    // both measure from the sound that came before.
    Converter(SDL_AudioFormat format, int channels, int frequency, const MixerFormat& mixer,
              const SampleBuffer& output)
        : inputFormat(format), inputFrameBytes(SDL_AUDIO_BITSIZE(format) / 8 * channels),
          inputFrequency(frequency), outputFrequency(mixer.frequency),
          outputFrameBytes(static_cast<std::size_t>(mixer.frameBytes())), largestFrames(mixer.largestFrames),
          startBytes(output.size),
          stream(SDL_NewAudioStream(format, static_cast<Uint8>(channels), frequency, mixer.format,
                                    static_cast<Uint8>(mixer.channels), mixer.frequency)) {}
    ~Converter() {
        if (stream) {
            SDL_FreeAudioStream(stream);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    Decoded put(const Uint8* data, std::size_t bytes, SampleBuffer& output) {
        // A zero frame size or rate would be a divisor below.
        if (inputFrameBytes <= 0 || inputFrequency <= 0) {
            return Decoded::Failed;
        }
        // A stream that changes its format goes on in a new converter: what came before counts.
        const std::uint64_t framesBefore = startBytes / outputFrameBytes;
        for (std::size_t at = 0; at < bytes; at += kBlockBytes) {
            const std::size_t block = std::min(kBlockBytes, bytes - at);
            inputBytes += block;
            inputFrames = inputBytes / static_cast<std::uint64_t>(inputFrameBytes);
            // The bound is checked before conversion, from input frames scaled to the mixer rate.
            // For 44100 Hz stereo 16-bit input (4 bytes a frame) and a 48000 Hz mixer, one
            // 65536-byte block is 16384 frames, which gives 16384 * 48000 / 44100 = 17832 output
            // frames.
            const std::uint64_t framesAfter = framesBefore + inputFrames *
                                                                 static_cast<std::uint64_t>(outputFrequency) /
                                                                 static_cast<std::uint64_t>(inputFrequency);
            if (framesAfter > largestFrames) {
                return Decoded::TooLong;
            }
            // Each block is drained right after it is put, so the stream never holds more than
            // about one block.
            if (!stream || SDL_AudioStreamPut(stream, data + at, static_cast<int>(block)) != 0 ||
                !drain(output)) {
                return Decoded::Failed;
            }
        }
        return Decoded::Whole;
    }

    // The resampler holds back the last frames for its filter, and flushing does not give them
    // up: silence after the end pushes them out, and the sound is cut back to its own length.
    Decoded finish(SampleBuffer& output) {
        if (!stream) {
            return Decoded::Failed;
        }
        // About a tenth of a second of silence: at 44100 Hz that is 4411 frames. Unsigned 8-bit
        // samples are silent at their midpoint 0x80, and signed formats at 0.
        const std::vector<Uint8> silence(static_cast<std::size_t>(inputFrequency / 10 + 1) * inputFrameBytes,
                                         inputFormat == AUDIO_U8 ? 0x80 : 0);
        if (SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) != 0 ||
            SDL_AudioStreamFlush(stream) != 0 || !drain(output)) {
            return Decoded::Failed;
        }
        // The expected length is the input length at the output rate, so 44100 input frames at
        // 48000 Hz keep 48000 output frames and cut off the padding.
        const std::uint64_t frames = inputFrames * static_cast<std::uint64_t>(outputFrequency) /
                                     static_cast<std::uint64_t>(inputFrequency);
        const std::size_t length = startBytes + static_cast<std::size_t>(frames) * outputFrameBytes;
        if (output.size > length) {
            output.shrinkBy(output.size - length);
        }
        return Decoded::Whole;
    }

private:
    // Reserves everything the stream has ready, then hands back the part that SDL_AudioStreamGet
    // did not write.
    bool drain(SampleBuffer& output) {
        for (int available = SDL_AudioStreamAvailable(stream); available > 0;
             available = SDL_AudioStreamAvailable(stream)) {
            Uint8* at = output.tail(static_cast<std::size_t>(available));
            if (!at) {
                return false;
            }
            const int got = SDL_AudioStreamGet(stream, at, available);
            if (got < 0) {
                return false;
            }
            output.shrinkBy(static_cast<std::size_t>(available - got));
        }
        return true;
    }

    SDL_AudioFormat inputFormat;
    int inputFrameBytes;
    int inputFrequency;
    int outputFrequency;
    std::size_t outputFrameBytes;
    std::uint64_t largestFrames;
    std::size_t startBytes; // what the output held before this converter's sound
    std::uint64_t inputBytes = 0;
    std::uint64_t inputFrames = 0;
    SDL_AudioStream* stream;
};

// A WAVE file has RIFF at byte 0 and WAVE at byte 8. Every other file goes to the MPEG decoder.
bool isWave(const AssetFile& file) {
    return file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 &&
           std::memcmp(file.data() + 8, "WAVE", 4) == 0;
}

Decoded decodeWave(const AssetFile& file, const MixerFormat& mixer, SampleBuffer& output) {
    SDL_AudioSpec wave{};
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    SDL_RWops* memory = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    // The freesrc argument of 1 makes SDL close the memory reader whether or not loading succeeds.
    if (!SDL_LoadWAV_RW(memory, 1, &wave, &samples, &bytes)) {
        return Decoded::Failed;
    }
    Converter converter(wave.format, wave.channels, wave.freq, mixer, output);
    Decoded decoded = converter.put(samples, bytes, output);
    if (decoded == Decoded::Whole) {
        decoded = converter.finish(output);
    }
    // SDL's samples are freed whatever the result, since output holds the converted copy.
    SDL_FreeWAV(samples);
    return decoded;
}

// The decoder reads the file's bytes from memory.
struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

// Clamps the read to the bytes that remain. Returning 0 at the end tells the decoder the stream is
// over.
mpg123_ssize_t readMemory(void* handle, void* buffer, std::size_t bytes) {
    auto* reader = static_cast<MemoryReader*>(handle);
    const std::size_t count = std::min(bytes, reader->size - reader->at);
    std::memcpy(buffer, reader->data + reader->at, count);
    reader->at += count;
    return static_cast<mpg123_ssize_t>(count);
}

// SEEK_SET counts from 0, SEEK_CUR from the current position, and anything else from the end. A
// target outside 0..size gives -1 and leaves the position unchanged.
off_t seekMemory(void* handle, off_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(handle);
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off_t>(reader->at)
                                            : static_cast<off_t>(reader->size);
    const off_t target = base + offset;
    if (target < 0 || target > static_cast<off_t>(reader->size)) {
        return -1;
    }
    reader->at = static_cast<std::size_t>(target);
    return target;
}

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        // The stream is closed before the handle is deleted.
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

// What decodes before damage stops the decoder is kept, as the mixer itself would keep it.
Decoded decodeMpeg(const AssetFile& file, const MixerFormat& mixer, SampleBuffer& output) {
    int error = MPG123_OK;
    const std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        return Decoded::Failed;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Every format is cleared, then each supported rate is allowed in mono or stereo as signed
    // 16-bit only. That keeps every decoded block in the AUDIO_S16SYS format the Converter is
    // built with.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    MemoryReader reader{file.data(), file.size(), 0};
    if (mpg123_replace_reader_handle(handle.get(), readMemory, seekMemory, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle.get(), &reader) != MPG123_OK) {
        return Decoded::Failed;
    }

    std::unique_ptr<Converter> converter;
    unsigned char block[kBlockBytes];
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(handle.get(), block, sizeof block, &done);
        // When the format changes, the previous converter finishes and trims its tail before a new
        // one starts at the current end of the output.
        if (result == MPG123_NEW_FORMAT) {
            long frequency = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle.get(), &frequency, &channels, &encoding);
            if (converter && converter->finish(output) != Decoded::Whole) {
                return Decoded::Failed;
            }
            converter = std::make_unique<Converter>(AUDIO_S16SYS, channels, static_cast<int>(frequency),
                                                    mixer, output);
        }
        if (done > 0 && converter) {
            const Decoded decoded = converter->put(block, done, output);
            if (decoded != Decoded::Whole) {
                return decoded;
            }
        }
        // Any result other than OK or NEW_FORMAT ends the loop, whether it marks the end or
        // damage. What was converted before it is kept.
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            break; // the end, or damage
        }
    }
    // No converter means the decoder never reported a format.
    return converter ? converter->finish(output) : Decoded::Failed;
}

} // namespace

Mix_Chunk* loadSound(const char* path) {
    // A missing or unreadable file returns null silently. A file refused by its bounds also prints
    // why.
    const AssetFile file(path, assetLimits::kSoundFileBytes);
    if (!file.isRead()) {
        if (file.isRefused()) {
            std::cout << file.getProblem() << std::endl;
        }
        return nullptr;
    }
    MixerFormat mixer;
    if (!Mix_QuerySpec(&mixer.frequency, &mixer.format, &mixer.channels) || mixer.frameBytes() <= 0) {
        return nullptr;
    }
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(mixer.frameBytes());
    const std::uint64_t longestSound =
        static_cast<std::uint64_t>(assetLimits::kSoundSeconds) * static_cast<std::uint64_t>(mixer.frequency);
    // What is left of the budget, in whole frames and rounded down: 10 bytes left at 4 bytes a
    // frame gives 2 frames.
    const std::uint64_t budgetLeft = startupBudgetLeft(BudgetItem::SoundBytes) / frameBytes;
    mixer.largestFrames = std::min(longestSound, budgetLeft);
    SampleBuffer samples;
    const Decoded decoded =
        isWave(file) ? decodeWave(file, mixer, samples) : decodeMpeg(file, mixer, samples);
    // Spends one frame more than is left, (2 + 1) * 4 = 12 bytes against 10 left, so while
    // start-up is counting the total passes the budget and the refusal ends the program. Outside
    // start-up nothing is counted, and the message below is printed.
    if (decoded == Decoded::TooLong && budgetLeft < longestSound) {
        // Stopped by the start-up budget, not by its own bound: the sound takes more than is left.
        spendStartupBudget(BudgetItem::SoundBytes, path, (budgetLeft + 1) * frameBytes);
    }
    if (decoded == Decoded::TooLong) {
        std::cout << path << " plays longer than the longest allowed, " << assetLimits::kSoundSeconds
                  << " seconds" << std::endl;
        return nullptr;
    }
    // This is a byte count rounded down to whole frames: 4103 bytes at 4 bytes a frame keeps 4100.
    const std::size_t wholeFrames = samples.size - samples.size % static_cast<std::size_t>(frameBytes);
    if (decoded == Decoded::Failed || wholeFrames == 0) {
        return nullptr;
    }
    spendStartupBudget(BudgetItem::SoundBytes, path, wholeFrames);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples.bytes, static_cast<Uint32>(wholeFrames));
    if (chunk) {
        chunk->allocated = 1; // the mixer frees the samples with the chunk
        // Once the chunk owns the memory, the SampleBuffer must not free it. If chunk creation
        // fails, the buffer frees the samples on return.
        samples.release();
    }
    return chunk;
}
