#pragma once

#include <assimp/DefaultIOSystem.h>

// The importer's access to files, limited to regular files: a model or a material library
// named by a FIFO or a device would block the import or never end it. Anything else reads as
// a file that is not there.
class RegularFileSystem : public Assimp::DefaultIOSystem {
public:
    bool Exists(const char* file) const override;
    Assimp::IOStream* Open(const char* file, const char* mode = "rb") override;
};
