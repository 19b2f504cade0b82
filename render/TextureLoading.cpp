#include "render/TextureLoading.hpp"

#include "app/Console.hpp"

#include <stb/stb_image.h>

#include <iostream>

namespace {

// Image rows are tightly packed; an RGB image whose width is not a multiple of 4 would be
// read skewed under GL's default unpack alignment of 4.
class TightUnpackAlignment {
public:
    TightUnpackAlignment() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previous_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightUnpackAlignment() { glPixelStorei(GL_UNPACK_ALIGNMENT, previous_); }
    TightUnpackAlignment(const TightUnpackAlignment&) = delete;
    TightUnpackAlignment& operator=(const TightUnpackAlignment&) = delete;

private:
    GLint previous_ = 4;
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

[[noreturn]] void failTextureLoad() {
    exitAfterKeyPress(std::cerr, "Texture failed to load");
}

} // namespace

GLuint loadTextureFromFile(const std::string& fileName, const std::string& directory) {
    const std::string path = directory + "/" + fileName;
    GLuint texture = 0;
    glGenTextures(1, &texture);

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 0);
    if (!pixels) {
        failTextureLoad();
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (channels == 3) {
        upload2D(GL_RGB, width, height, pixels);
    } else if (channels == 4) {
        upload2D(GL_RGBA, width, height, pixels);
    }
    finish2D();
    stbi_image_free(pixels);
    return texture;
}

GLuint loadTexture(const std::string& path) {
    GLuint texture = 0;
    glGenTextures(1, &texture);

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!pixels) {
        failTextureLoad();
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    if (channels == 3 || channels == 4) {
        if (channels == 4) {
            std::cout << "4 components" << std::endl;
        }
        upload2D(GL_RGB, width, height, pixels);
    }
    finish2D();
    stbi_image_free(pixels);
    return texture;
}

GLuint loadCubemap(const std::vector<std::string>& faces) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    for (size_t face = 0; face < faces.size(); ++face) {
        int width = 0;
        int height = 0;
        unsigned char* pixels = stbi_load(faces[face].c_str(), &width, &height, nullptr, 3);
        if (!pixels) {
            std::cerr << "Texture in Cubemap failed to load" << std::endl;
            continue;
        }
        TightUnpackAlignment alignment;
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0, GL_RGB, width, height, 0,
                     GL_RGB, GL_UNSIGNED_BYTE, pixels);
        stbi_image_free(pixels);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return texture;
}
