#include "render/ImageFile.hpp"

#include <stb/stb_image.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opening without blocking keeps a FIFO with no writer from stopping the game before it can
// be told apart from a file.
std::FILE* openRegularFile(const std::string& path, bool& notRegular) {
    notRegular = false;
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        notRegular = true;
        close(descriptor);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (!file) {
        close(descriptor);
    }
    return file;
}

} // namespace

ImageFile::ImageFile(const std::string& path, int requiredChannels, int largestSide) {
    bool notRegular = false;
    std::FILE* file = openRegularFile(path, notRegular);
    if (!file) {
        if (notRegular) {
            refusal = path + " is not a regular file";
        }
        return;
    }
    int declaredWidth = 0;
    int declaredHeight = 0;
    int declaredChannels = 0;
    if (stbi_info_from_file(file, &declaredWidth, &declaredHeight, &declaredChannels)) {
        if (declaredWidth > largestSide || declaredHeight > largestSide) {
            refusal = path + " is " + std::to_string(declaredWidth) + " x " + std::to_string(declaredHeight) +
                      " pixels, more than the largest allowed, " + std::to_string(largestSide) + " x " +
                      std::to_string(largestSide);
        } else {
            pixels = stbi_load_from_file(file, &width, &height, &channels, requiredChannels);
        }
    }
    std::fclose(file);
}

ImageFile::~ImageFile() {
    if (pixels) {
        stbi_image_free(pixels);
    }
}
