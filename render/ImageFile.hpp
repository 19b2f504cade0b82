#pragma once

#include <string>

// An image decoded from a file read through the game's one opening path (AssetFile). The size
// the file declares is checked before a pixel is decoded, since a few bytes of header can
// declare gigabytes: each side against the caller's bound, the whole against the game's bound
// on image pixels.
class ImageFile {
public:
    // The channels decoded, whatever the file holds: grey becomes RGB, grey with alpha RGBA.
    enum class Channels { Rgb, RgbOrRgbaWithAlpha };

    ImageFile(const std::string& path, Channels wanted, int largestSide);
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    bool loaded() const { return pixels != nullptr; }
    // Why there are no pixels, as one line naming the file; empty when the image was decoded.
    const std::string& getProblem() const { return problem; }

    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int channels = 0; // as decoded: 3, or 4 for a file with alpha when that was asked for

private:
    std::string problem;
};

// How many images this process has decoded (or tried to): what the texture cache saves shows here.
long long imageDecodes();
