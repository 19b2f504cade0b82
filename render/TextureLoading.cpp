/*
 * Decodes image files through ImageFile and uploads them as GL textures. Plain 2D textures get
 * mipmaps, repeating wrap and trilinear filtering, and cube maps serve the sky. Every upload runs
 * under a tightly packed unpack alignment that is restored afterwards, and each decode is given
 * the largest side GL allows. A 2D image that fails to decode goes to failTextureLoad. A sky face
 * that fails is only reported and left empty, and loaded faces of unequal sizes are stretched to
 * the most common square side.
 */
#include "render/TextureLoading.hpp"

#include "app/Console.hpp"
#include "render/ImageFile.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <iostream>

namespace {

// Image rows are tightly packed; an RGB image whose width is not a multiple of 4 would be
// read skewed under GL's default unpack alignment of 4.
class TightUnpackAlignment {
public:
    TightUnpackAlignment() {
        // Saves the current alignment so the destructor puts back whatever the caller had set.
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previous);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightUnpackAlignment() { glPixelStorei(GL_UNPACK_ALIGNMENT, previous); }
    TightUnpackAlignment(const TightUnpackAlignment&) = delete;
    TightUnpackAlignment& operator=(const TightUnpackAlignment&) = delete;

private:
    GLint previous = 4;
};

void upload2D(GLenum format, int width, int height, const unsigned char* pixels) {
    TightUnpackAlignment alignment;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
}

void finish2D() {
    // The min filter samples mip levels, so they are generated here from the uploaded level 0.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Leaves no 2D texture bound, so later texture calls cannot change this one by accident.
    glBindTexture(GL_TEXTURE_2D, 0);
}

// An image larger than this GL can hold would fail its upload without a word and sample black.
int largestSide(GLenum limit) {
    GLint side = 0;
    glGetIntegerv(limit, &side);
    return side;
}

void reportSkyFace(const std::string& problem) {
    std::cerr << "Texture in Cubemap failed to load\n" << problem << std::endl;
}

// The side most faces share, among those that are square; the first face decides a tie.
int commonSide(const std::vector<glm::ivec2>& sizes) {
    int best = 0;
    int bestCount = 0;
    for (const glm::ivec2 size : sizes) {
        // A zero size marks a face that failed to load. A non-square face was never uploaded and
        // cannot set the target side.
        if (size.x == 0 || size.x != size.y) {
            continue;
        }
        // Counts the faces with exactly this width and height. A later size must beat the count
        // strictly, so ties go to the first. Example: sizes 512, 512, 1024, 1024 give 512.
        const auto count = static_cast<int>(std::count(sizes.begin(), sizes.end(), size));
        if (count > bestCount) {
            best = size.x;
            bestCount = count;
        }
    }
    // No face is square: take the larger side of the first loaded face, so 300 x 200 gives 300.
    // With no loaded face the result stays 0.
    if (best == 0) {
        for (const glm::ivec2 size : sizes) {
            if (size.x > 0) {
                return std::max(size.x, size.y);
            }
        }
    }
    return best;
}

// Nearest-neighbour resampling of an RGB image to side x side.
std::vector<unsigned char> stretched(const ImageFile& image, int side) {
    std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 3);
    for (int y = 0; y < side; ++y) {
        // Integer scaling maps each target row to a source row below image.height, and the 64-bit
        // product keeps it from overflowing. Example: side 4 from height 6 takes rows 0, 1, 3 and
        // 4.
        const int fromY = static_cast<int>(static_cast<long long>(y) * image.height / side);
        for (int x = 0; x < side; ++x) {
            const int fromX = static_cast<int>(static_cast<long long>(x) * image.width / side);
            const unsigned char* from = image.pixels + (static_cast<size_t>(fromY) * image.width + fromX) * 3;
            std::copy(from, from + 3, &pixels[(static_cast<size_t>(y) * side + x) * 3]);
        }
    }
    return pixels;
}

void uploadFace(size_t face, int width, int height, const unsigned char* pixels) {
    TightUnpackAlignment alignment;
    // POSITIVE_X plus the index selects the face, so faces must come in GL's order: +x, -x, +y,
    // -y, +z, -z.
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0, GL_RGB, width, height, 0,
                 GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

} // namespace

void failTextureLoad(const std::string& problem) {
    exitAfterKeyPress(std::cerr, "Texture failed to load\n" + problem);
}

GLuint loadTextureFromFile(const std::string& fileName, const std::string& directory) {
    const std::string path = directory + "/" + fileName;
    GLuint texture = 0;
    glGenTextures(1, &texture);

    const ImageFile image(path, ImageFile::Channels::RgbOrRgbaWithAlpha, largestSide(GL_MAX_TEXTURE_SIZE));
    if (!image.loaded()) {
        failTextureLoad(image.getProblem());
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // The upload format follows the decoded channel count: 4 gives RGBA, and any other count gives
    // RGB.
    upload2D(image.channels == 4 ? GL_RGBA : GL_RGB, image.width, image.height, image.pixels);
    finish2D();
    return texture;
}

GLuint loadTexture(const std::string& path) {
    GLuint texture = 0;
    glGenTextures(1, &texture);

    // Requested with three channels and always uploaded as GL_RGB.
    const ImageFile image(path, ImageFile::Channels::Rgb, largestSide(GL_MAX_TEXTURE_SIZE));
    if (!image.loaded()) {
        failTextureLoad(image.getProblem());
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    upload2D(GL_RGB, image.width, image.height, image.pixels);
    finish2D();
    return texture;
}

GLuint loadCubemap(const std::vector<std::string>& faces) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    const int largestFace = largestSide(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    std::vector<glm::ivec2> sizes(faces.size(), glm::ivec2(0));
    // The first pass uploads each square face at its own size and records every loaded size.
    // Failed faces keep size 0 and are skipped in both passes.
    for (size_t face = 0; face < faces.size(); ++face) {
        const ImageFile image(faces[face], ImageFile::Channels::Rgb, largestFace);
        if (!image.loaded()) {
            reportSkyFace(image.getProblem());
            continue;
        }
        sizes[face] = glm::ivec2(image.width, image.height);
        if (image.width == image.height) { // GL takes square faces only
            uploadFace(face, image.width, image.height, image.pixels);
        }
    }
    // Faces of unequal sizes leave the cube map incomplete, and it samples black everywhere.
    // The odd face is read again only in that rare case.
    const int side = commonSide(sizes);
    for (size_t face = 0; face < faces.size(); ++face) {
        // For example, a 1000 x 800 face among 1024-square faces is resampled here to 1024 x 1024
        // and replaces nothing else.
        if (sizes[face].x == 0 || sizes[face] == glm::ivec2(side)) {
            continue;
        }
        std::cerr << faces[face] << " is " << sizes[face].x << " x " << sizes[face].y
                  << " pixels, unlike the other sky faces of " << side << " x " << side
                  << ": stretched to fit" << std::endl;
        const ImageFile image(faces[face], ImageFile::Channels::Rgb, largestFace);
        if (image.loaded()) {
            uploadFace(face, side, side, stretched(image, side).data());
        }
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping on all three axes keeps samples near a face's border from wrapping to its opposite
    // side, which would show seams where faces meet.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return texture;
}
