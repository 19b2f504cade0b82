#include "render/ImageFile.hpp"

#include "app/AssetFile.hpp"
#include "app/StartupBudget.hpp"
#include "app/StartupWatch.hpp"

#include <stb/stb_image.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace {

long long decodeCount = 0;

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string undecodable(const std::string& path) {
    const char* reason = stbi_failure_reason();
    return path + " cannot be decoded as an image (" + (reason ? reason : "unknown format") + ")";
}

std::uint32_t bigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// The decoder inflates a PNG's pixel stream into a buffer that it doubles for as long as the
// stream goes on, whatever the header declared: a few megabytes of zeros would become
// gigabytes. The stream is inflated here first, into a scratch buffer, and counted; false
// once it is longer than any image of the declared size needs (16-bit RGBA, a filter byte
// a row, twice over for interlacing).
bool pngStreamFitsItsSize(const AssetFile& file, int width, int height) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0) {
        return true; // not a PNG
    }
    const std::uint64_t largest =
        2 * static_cast<std::uint64_t>(height) * (1 + 8 * static_cast<std::uint64_t>(width)) + 65536;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    unsigned char scratch[65536];
    std::uint64_t inflated = 0;
    bool fits = true;
    bool ended = false;
    std::size_t at = 8;
    while (fits && !ended && at + 12 <= file.size()) {
        const std::uint32_t length = bigEndian32(file.data() + at);
        const unsigned char* type = file.data() + at + 4;
        const unsigned char* chunk = file.data() + at + 8;
        if (length > file.size() - at - 12) {
            break; // cut short: the decoder reports it
        }
        if (std::memcmp(type, "IDAT", 4) == 0) {
            stream.next_in = const_cast<unsigned char*>(chunk);
            stream.avail_in = length;
            while (stream.avail_in > 0 && fits && !ended) {
                stream.next_out = scratch;
                stream.avail_out = sizeof scratch;
                const int result = inflate(&stream, Z_NO_FLUSH);
                inflated += sizeof scratch - stream.avail_out;
                fits = inflated <= largest;
                ended = result != Z_OK;
            }
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    inflateEnd(&stream);
    return fits;
}

} // namespace

ImageFile::ImageFile(const std::string& path, Channels wanted, int largestSide) {
    const AssetFile file(path, assetLimits::kImageFileBytes);
    if (!file.isRead()) {
        problem = file.getProblem();
        return;
    }
    const int bytes = static_cast<int>(file.size()); // within the file bound
    int declaredWidth = 0;
    int declaredHeight = 0;
    int declaredChannels = 0;
    if (!stbi_info_from_memory(file.data(), bytes, &declaredWidth, &declaredHeight, &declaredChannels)) {
        problem = undecodable(path);
        return;
    }
    const std::string declared = "is " + sizeText(declaredWidth, declaredHeight) + " pixels";
    if (declaredWidth > largestSide || declaredHeight > largestSide) {
        problem = beyondBound(path, declared, sizeText(largestSide, largestSide));
        return;
    }
    if (static_cast<std::uint64_t>(declaredWidth) * static_cast<std::uint64_t>(declaredHeight) >
        assetLimits::kImagePixels) {
        problem = beyondBound(path, declared, std::to_string(assetLimits::kImagePixels) + " pixels");
        return;
    }
    if (!pngStreamFitsItsSize(file, declaredWidth, declaredHeight)) {
        problem = path + " holds more pixel data than its " + sizeText(declaredWidth, declaredHeight) +
                  " pixels need";
        return;
    }
    const bool hasAlpha = declaredChannels == 2 || declaredChannels == 4;
    const int required = wanted == Channels::RgbOrRgbaWithAlpha && hasAlpha ? 4 : 3;
    // Counted before it is decoded: an image past the start-up budget costs nothing.
    spendStartupBudget(BudgetItem::ImageBytes, path,
                       static_cast<std::uint64_t>(declaredWidth) *
                           static_cast<std::uint64_t>(declaredHeight) * static_cast<std::uint64_t>(required));
    // A large image takes a while to decode; the window is answered first.
    answerWindowDuringStartup();
    int fileChannels = 0;
    ++decodeCount;
    pixels = stbi_load_from_memory(file.data(), bytes, &width, &height, &fileChannels, required);
    if (!pixels) {
        problem = undecodable(path);
        return;
    }
    channels = required;
}

ImageFile::~ImageFile() {
    if (pixels) {
        stbi_image_free(pixels);
    }
}

long long imageDecodes() {
    return decodeCount;
}
