// Writes every model, texture and sound of the game, and its desktop icon, into a runtime folder:
//   umbra-assetgen <runtime root>
// The output depends only on the code: the same bytes on every run.
#include "assetgen/FigureModels.hpp"
#include "assetgen/GroundTextures.hpp"
#include "assetgen/Icon.hpp"
#include "assetgen/PlantModels.hpp"
#include "assetgen/PropModels.hpp"
#include "assetgen/Sky.hpp"
#include "assetgen/Sounds.hpp"
#include "assetgen/TerrainMaps.hpp"
#include "assetgen/WaterMaps.hpp"

#include <cstdio>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <runtime root>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    // Two independent halves, one per core; each writes its own files.
    std::thread sounds([&root] {
        writeSounds(root);
        writeSky(root);
        writeIcon(root);
    });
    writeTerrainMaps(root);
    writeGroundTextures(root);
    writeWaterMaps(root);
    writeCrate(root);
    writeHand(root);
    writeTree(root);
    writeEyeball(root);
    writeGrass(root);
    writeBoat(root);
    writeCoin(root);
    sounds.join();
    return 0;
}
