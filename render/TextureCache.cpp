/*
 * Shares material textures by file: sharedMaterialTexture looks up the normalised path among weak
 * pointers and returns the texture while any user still holds it, or else loads the file again.
 * SharedTexture deletes the GL texture along with its last owner.
 */
#include "render/TextureCache.hpp"

#include "render/TextureLoading.hpp"

#include <filesystem>
#include <map>

namespace {

// Keyed by the path in its plain form, so that "box/./crate.png" and "box/crate.png" are one file.
std::map<std::string, std::weak_ptr<const SharedTexture>>& cache() {
    static std::map<std::string, std::weak_ptr<const SharedTexture>> textures;
    return textures;
}

} // namespace

SharedTexture::~SharedTexture() {
    glDeleteTextures(1, &id);
}

std::shared_ptr<const SharedTexture> sharedMaterialTexture(const std::string& fileName,
                                                           const std::string& directory) {
    const std::string key = std::filesystem::path(directory + "/" + fileName).lexically_normal().string();
    // A new key gets an empty entry here, and expired entries stay in the map to be refilled.
    std::weak_ptr<const SharedTexture>& entry = cache()[key];
    if (std::shared_ptr<const SharedTexture> held = entry.lock()) {
        return held;
    }
    auto texture = std::make_shared<const SharedTexture>(loadTextureFromFile(fileName, directory));
    entry = texture;
    return texture;
}
