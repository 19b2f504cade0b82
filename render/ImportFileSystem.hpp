#pragma once

#include <assimp/DefaultIOSystem.h>

#include <map>
#include <string>
#include <vector>

// The importer's access to files, through the game's one opening path: a model or a material
// library is read whole, only from a regular file within the bound on model files, and served
// to the importer from memory. An OBJ is also counted before the importer parses it: more
// faces or vertices than the bounds allow, and it is refused. A refused file reads as a file
// that is not there; its refusal is kept for the caller to report.
class ImportFileSystem : public Assimp::DefaultIOSystem {
public:
    bool Exists(const char* file) const override;
    Assimp::IOStream* Open(const char* file, const char* mode = "rb") override;

    // One line for each file refused so far, naming it and the bound it broke.
    const std::vector<std::string>& getRefusals() const { return refusals; }

private:
    // The importer opens a file more than once (to recognise it, then to read it); each is
    // read and counted only the first time.
    struct Read {
        bool accepted;
        std::string contents;
    };
    std::map<std::string, Read> files;
    std::vector<std::string> refusals;
};
