// Writes every model, texture and sound of the game into a runtime folder:
//   umbra-assetgen <runtime root>
// The output depends only on the code: the same bytes on every run.
#include "assetgen/TerrainMaps.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <runtime root>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    writeTerrainMaps(root);
    return 0;
}
