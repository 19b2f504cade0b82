#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

class ImageFile;

// A model's material texture: directory + "/" + file, uploaded with the file's own
// channels (RGB or RGBA), mip-mapped, repeating. An unreadable image ends the program.
GLuint loadTextureFromFile(const std::string& fileName, const std::string& directory);

// A texture uploaded as RGB (alpha dropped), mip-mapped, repeating. An unreadable image
// ends the program.
GLuint loadTexture(const std::string& path);

// Ends the program for an image that could not be used as a texture: "Texture failed to load",
// and on a second line why the file was refused before decoding, if it was.
[[noreturn]] void failTextureLoad(const ImageFile& image);

// A cube map from six faces in the order +X, -X, +Y, -Y, +Z, -Z. A face that cannot be
// read is reported and left empty.
GLuint loadCubemap(const std::vector<std::string>& faces);
