/*
 * Serves the importer's file opens from memory once each file has passed its checks. Open refuses
 * any write, append or update mode and reads a file once through AssetFile under the model-file
 * bound. A name ending in .obj, in any case, also has its statements counted before it is
 * accepted. Each name's outcome, with its contents when accepted, is cached in files, so a later
 * open of the same name reuses it and its refusal is recorded only once. Exists only asks the
 * operating system whether something is at the path, leaving every refusal to Open.
 */
#include "render/ImportFileSystem.hpp"

#include "app/AssetFile.hpp"

#include <assimp/MemoryIOWrapper.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <sys/stat.h>

namespace {

// A null path gives false without calling stat; any kind of entry, a directory included, counts as
// existing.
bool exists(const char* path) {
    struct stat info {};
    return path && stat(path, &info) == 0;
}

// Only the last four characters are compared, lower-cased: "MODEL.OBJ" matches and "a.obj2" does
// not.
bool isObj(const std::string& path) {
    if (path.size() < 4) {
        return false;
    }
    std::string extension = path.substr(path.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".obj";
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// What the importer will make of an OBJ's statements: a vertex per "v", a face per "f", "l"
// or "p", and a vertex of the imported mesh per corner of a face.
struct ObjCounts {
    std::uint64_t vertices = 0;
    std::uint64_t faces = 0;
    std::uint64_t corners = 0;
};

// Works line by line. Leading spaces and tabs are skipped, and a statement is a single keyword
// character followed by a blank, so "vt" and "vn" count as nothing. On a face line each run of
// characters following a blank is one corner: "f 1 2 3" gives one face and three corners. A lone
// '\r' after a blank is not counted.
ObjCounts countStatements(const std::string& text) {
    ObjCounts counts;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        while (at < end && isBlank(text[at])) {
            ++at;
        }
        const char keyword = at < end ? text[at] : '\0';
        const bool statement = at + 1 < end && isBlank(text[at + 1]);
        if (statement && keyword == 'v') {
            ++counts.vertices;
        } else if (statement && (keyword == 'f' || keyword == 'l' || keyword == 'p')) {
            ++counts.faces;
            for (std::size_t i = at + 1; i < end; ++i) {
                if (!isBlank(text[i]) && text[i] != '\r' && isBlank(text[i - 1])) {
                    ++counts.corners;
                }
            }
        }
        // When the last line has no newline, end is text.size(), so at passes the end and the loop
        // stops.
        at = end + 1;
    }
    return counts;
}

// Empty when the model is within the bounds; else the refusal.
std::string objBeyondBounds(const std::string& path, const std::string& text) {
    const ObjCounts counts = countStatements(text);
    if (counts.faces > assetLimits::kModelFaces) {
        return beyondBound(path, "has " + std::to_string(counts.faces) + " faces",
                           std::to_string(assetLimits::kModelFaces) + " faces");
    }
    // The larger count is compared, since the imported mesh can hold one vertex per face corner
    // rather than one per v statement.
    const std::uint64_t vertices = std::max(counts.vertices, counts.corners);
    if (vertices > assetLimits::kModelVertices) {
        return beyondBound(path, "has " + std::to_string(vertices) + " vertices",
                           std::to_string(assetLimits::kModelVertices) + " vertices");
    }
    return {};
}

} // namespace

// Whatever is there "exists": opening it then says why it cannot be used.
bool ImportFileSystem::Exists(const char* file) const {
    return exists(file);
}

Assimp::IOStream* ImportFileSystem::Open(const char* file, const char* mode) {
    // A mode containing w, a or + would write, so nothing is opened for it.
    if (!file || !mode || std::string(mode).find_first_of("wa+") != std::string::npos) {
        return nullptr;
    }
    auto found = files.find(file);
    if (found == files.end()) {
        const AssetFile asset(file, assetLimits::kModelFileBytes);
        std::string refusal = asset.isRefused() ? asset.getProblem() : std::string();
        // For an OBJ that was read, the refusal becomes whatever the counting returns; other
        // formats face only the file bound.
        if (asset.isRead() && isObj(file)) {
            refusal = objBeyondBounds(file, asset.getContents());
        }
        if (!refusal.empty()) {
            refusals.push_back(refusal);
        }
        // A file that was neither read nor refused is cached as not accepted without a refusal
        // line, so the importer simply sees it as absent.
        const bool accepted = asset.isRead() && refusal.empty();
        found = files.emplace(file, Read{accepted, accepted ? asset.getContents() : std::string()}).first;
    }
    if (!found->second.accepted) {
        return nullptr;
    }
    const std::string& contents = found->second.contents;
    // The stream is built over the cached string's data, and std::map keeps that entry's address
    // stable as further files are added.
    return new Assimp::MemoryIOStream(reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
}
