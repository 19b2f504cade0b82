/*
 * Builds one sheet image of tiles and saves it to the given path. First comes a night view five
 * cells wide, then terrain and water textures, the sky faces in strips, and each model shot
 * followed by its textures. Tiles are placed left to right in five columns of 300-pixel cells. A
 * tile moves to a new row when its span would pass the last column. Each row carries an 18-pixel
 * label band above its pictures.
 */
#include "preview/ContactSheet.hpp"

#include "preview/ModelView.hpp"
#include "preview/NightView.hpp"
#include "preview/Picture.hpp"

#include <algorithm>
#include <vector>

namespace {

constexpr int cell = 300;
constexpr int label = 18;
constexpr int columns = 5;

struct Tile {
    std::string name;
    Picture picture;
    int span = 1; // cells wide
};

// The source is repeated repeat by repeat, then the whole tiling is scaled into w by h. With
// repeat 2, a 512 texture becomes 1024 square and is shrunk to 300, so its edges meet in the
// middle where a seam would show.
Picture fitted(const Picture& source, int w, int h, int repeat) {
    Picture out(w, h);
    Picture tiled(source.width * repeat, source.height * repeat);
    for (int j = 0; j < repeat; ++j)
        for (int i = 0; i < repeat; ++i)
            tiled.paste(source, i * source.width, j * source.height);
    out.pasteScaled(tiled, 0, 0, w, h);
    return out;
}

// Faces side by side at one cell each: the horizon all around, then up and down.
Picture skyStrip(const std::string& folder, const std::vector<const char*>& faces) {
    // One cell per face: four faces give a strip 1200 wide, spanning four columns.
    Picture strip(cell * static_cast<int>(faces.size()), cell);
    for (size_t i = 0; i < faces.size(); ++i)
        strip.pasteScaled(Picture::load(folder + faces[i]), static_cast<int>(i) * cell, 0, cell, cell);
    return strip;
}

} // namespace

void writeContactSheet(const std::string& root, const std::string& path) {
    std::vector<Tile> tiles;
    tiles.push_back(
        {"at night from the start, looking north (+z)", renderNightView(root, cell * 5, cell * 2, 0.0f), 5});
    const std::string t = root + "/textures/";
    for (const char* name : {"sand.jpg", "path.jpg", "dirt.jpg", "grass.jpg"})
        tiles.push_back(
            {std::string(name) + " 2x2", fitted(Picture::load(t + "terrain/" + name), cell, cell, 2)});
    tiles.push_back(
        {"heightmapNew.png", fitted(Picture::load(t + "terrain/heightmapNew.png"), cell, cell, 1)});
    tiles.push_back({"blendmapNew.png", fitted(Picture::load(t + "terrain/blendmapNew.png"), cell, cell, 1)});
    tiles.push_back({"DUDVMap.png 2x2", fitted(Picture::load(t + "water/DUDVMap.png"), cell, cell, 2)});
    tiles.push_back({"normalMap.png 2x2", fitted(Picture::load(t + "water/normalMap.png"), cell, cell, 2)});
    tiles.push_back({"sky: left, front, right, back",
                     skyStrip(t + "skybox/", {"left.png", "front.png", "right.png", "back.png"}), 4});
    tiles.push_back({"sky: top, bottom", skyStrip(t + "skybox/", {"top.png", "bottom.png"}), 2});

    const std::string m = root + "/models/";
    for (const ModelShot& shot : modelShots()) {
        tiles.push_back({shot.label, renderModel(root, shot, cell, cell)});
        for (const std::string& texture : shot.textures)
            tiles.push_back({texture, fitted(Picture::load(m + texture), cell, cell, 1)});
    }

    int x = 0, y = 0;
    std::vector<std::pair<int, int>> places;
    for (const Tile& tile : tiles) {
        // Worked through the list: after the blend, DUDV and normal maps the row stands at x 3.
        // The four-wide sky strip (3 + 4 > 5) therefore starts a new row and leaves two cells
        // empty.
        if (x + tile.span > columns) {
            x = 0;
            ++y;
        }
        places.push_back({x, y});
        x += tile.span;
    }
    // The height is the number of rows times cell plus label. Empty cells show the dark fill.
    Picture sheet(columns * cell, (y + 1) * (cell + label), glm::vec4(0.08f, 0.08f, 0.1f, 1.0f));
    for (size_t i = 0; i < tiles.size(); ++i) {
        int px = places[i].first * cell, py = places[i].second * (cell + label);
        // The picture sits below its label band, and the name is drawn in the band's top left
        // corner, inset 4 pixels.
        sheet.paste(tiles[i].picture, px, py + label);
        sheet.text(px + 4, py + 4, tiles[i].name, glm::vec3(0.95f));
    }
    sheet.save(path);
}
