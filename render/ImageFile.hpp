#pragma once

#include <string>

// An image decoded from a file that is safe to read. Only a regular file is opened: a FIFO or
// a device named by a material would block start-up or never end. The size the file declares
// is checked before a pixel is decoded, since a few bytes of header can declare gigabytes.
class ImageFile {
public:
    // requiredChannels as the decoder takes it: 0 keeps the file's own channel count.
    ImageFile(const std::string& path, int requiredChannels, int largestSide);
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    bool loaded() const { return pixels != nullptr; }
    // Why the file was not decoded, when it was refused before decoding (not a regular file,
    // larger than allowed); empty when it was decoded or the decoder itself gave up.
    const std::string& getRefusal() const { return refusal; }

    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int channels = 0; // the file's own count, whatever was required

private:
    std::string refusal;
};
