// Preview of the generated assets:
//   umbra-preview <runtime root> <contact sheet.png> [<island map.png> [size]]
#include "preview/ContactSheet.hpp"
#include "preview/IslandMap.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <runtime root> <contact sheet.png> [<island map.png> [size]]\n",
                     argv[0]);
        return 2;
    }
    writeContactSheet(argv[1], argv[2]);
    if (argc >= 4)
        writeIslandMap(argv[1], argv[3], argc >= 5 ? std::atoi(argv[4]) : 256);
    return 0;
}
