#include "render/TextureLoading.hpp"

#include "app/Console.hpp"
#include "render/ImageFile.hpp"

#include <iostream>

namespace {

// Image rows are tightly packed; an RGB image whose width is not a multiple of 4 would be
// read skewed under GL's default unpack alignment of 4.
class TightUnpackAlignment {
public:
    TightUnpackAlignment() {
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
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// An image larger than this GL can hold would fail its upload without a word and sample black.
int largestSide(GLenum limit) {
    GLint side = 0;
    glGetIntegerv(limit, &side);
    return side;
}

std::string withRefusal(const char* message, const ImageFile& image) {
    return image.getRefusal().empty() ? message : message + ("\n" + image.getRefusal());
}

} // namespace

void failTextureLoad(const ImageFile& image) {
    exitAfterKeyPress(std::cerr, withRefusal("Texture failed to load", image));
}

GLuint loadTextureFromFile(const std::string& fileName, const std::string& directory) {
    const std::string path = directory + "/" + fileName;
    GLuint texture = 0;
    glGenTextures(1, &texture);

    const ImageFile image(path, 0, largestSide(GL_MAX_TEXTURE_SIZE));
    if (!image.loaded()) {
        failTextureLoad(image);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (image.channels == 3) {
        upload2D(GL_RGB, image.width, image.height, image.pixels);
    } else if (image.channels == 4) {
        upload2D(GL_RGBA, image.width, image.height, image.pixels);
    }
    finish2D();
    return texture;
}

GLuint loadTexture(const std::string& path) {
    GLuint texture = 0;
    glGenTextures(1, &texture);

    const ImageFile image(path, 3, largestSide(GL_MAX_TEXTURE_SIZE));
    if (!image.loaded()) {
        failTextureLoad(image);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (image.channels == 3 || image.channels == 4) {
        if (image.channels == 4) {
            std::cout << "4 components" << std::endl;
        }
        upload2D(GL_RGB, image.width, image.height, image.pixels);
    }
    finish2D();
    return texture;
}

GLuint loadCubemap(const std::vector<std::string>& faces) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    const int largestFace = largestSide(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    for (size_t face = 0; face < faces.size(); ++face) {
        const ImageFile image(faces[face], 3, largestFace);
        if (!image.loaded()) {
            std::cerr << withRefusal("Texture in Cubemap failed to load", image) << std::endl;
            continue;
        }
        TightUnpackAlignment alignment;
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0, GL_RGB, image.width,
                     image.height, 0, GL_RGB, GL_UNSIGNED_BYTE, image.pixels);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return texture;
}
