#pragma once

#include <GL/glew.h>

#include <string>
#include <vector>

// A model's material texture: directory + "/" + file, uploaded as RGBA when the file has
// alpha and as RGB otherwise (grey images as the grey they show), mip-mapped, repeating. An
// unreadable image ends the program.
GLuint loadTextureFromFile(const std::string& fileName, const std::string& directory);

// A texture uploaded as RGB (alpha dropped), mip-mapped, repeating. An unreadable image
// ends the program.
GLuint loadTexture(const std::string& path);

// Ends the program for an image that could not be used as a texture: "Texture failed to load",
// and on a second line why, naming the file.
[[noreturn]] void failTextureLoad(const std::string& problem);

// A cube map from six faces in the order +X, -X, +Y, -Y, +Z, -Z. A face that cannot be
// read is reported and left empty. A face whose size differs from the others' (or that is not
// square) is reported and stretched to their size, so the sky stays whole.
GLuint loadCubemap(const std::vector<std::string>& faces);
