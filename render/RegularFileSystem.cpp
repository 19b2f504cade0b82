/*
 * The importer's existence checks and opens succeed only for paths that stat reports as regular
 * files. Anything else, including a null path, reads as absent.
 */
#include "render/RegularFileSystem.hpp"

#include <sys/stat.h>

namespace {

bool isRegularFile(const char* path) {
    struct stat info {};
    return path && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

bool RegularFileSystem::Exists(const char* file) const {
    return isRegularFile(file);
}

Assimp::IOStream* RegularFileSystem::Open(const char* file, const char* mode) {
    return isRegularFile(file) ? DefaultIOSystem::Open(file, mode) : nullptr;
}
