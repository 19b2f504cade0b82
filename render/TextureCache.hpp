#pragma once

#include <GL/glew.h>

#include <memory>
#include <string>

// A GL texture that goes when the last of its users lets go (while the context is current).
class SharedTexture {
public:
    explicit SharedTexture(GLuint id) : id(id) {}
    ~SharedTexture();
    SharedTexture(const SharedTexture&) = delete;
    SharedTexture& operator=(const SharedTexture&) = delete;

    const GLuint id;
};

// A model's material texture, decoded and uploaded once for every mesh, material and model
// that names the same file: a file named a thousand times costs what it costs once. The cache
// holds a texture only as long as a model uses it.
std::shared_ptr<const SharedTexture> sharedMaterialTexture(const std::string& fileName,
                                                           const std::string& directory);
