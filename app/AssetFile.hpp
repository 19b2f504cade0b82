#pragma once

#include <cstdint>
#include <string>

// How much of each kind of asset the game reads, and how much decoding one may make. Each
// bound lies far above the game's own assets (512 x 512 images, models of 5 000 faces, a
// 140 KB font, 50 s of music, shader files of 12 KB) and low enough that a damaged or hostile
// file can take neither the machine's memory nor minutes of start-up.
namespace assetLimits {

constexpr std::uintmax_t kMegabyte = 1024 * 1024;

constexpr std::uintmax_t kImageFileBytes = 64 * kMegabyte;
// 64 MB as RGBA, decoded; as much again on the graphics side.
constexpr std::uint64_t kImagePixels = 4096 * 4096;

constexpr std::uintmax_t kModelFileBytes = 32 * kMegabyte; // an OBJ or its material library
// Twenty times the largest of the game's models. The software renderer's memory grows with the
// triangles a frame draws: with a tree of 100 000 triangles the game takes 0.55 GB at most,
// with 500 000 it took 1.7 GB.
constexpr std::uint64_t kModelFaces = 100'000;
// Vertex statements of the file, and the corners of its faces: every corner becomes a vertex.
constexpr std::uint64_t kModelVertices = 300'000;
// Meshes of one model (the game's have a few): each is a draw call in every pass.
constexpr std::uint64_t kModelMeshes = 1000;

constexpr std::uintmax_t kFontFileBytes = 16 * kMegabyte;
// A glyph's bitmap side in pixels; the 48-pixel glyphs of a normal font are under 64.
constexpr int kGlyphSide = 256;

constexpr std::uintmax_t kSoundFileBytes = 16 * kMegabyte;
// Decoded at the mixer's rate: ten minutes, 106 MB of 16-bit stereo at 44.1 kHz.
constexpr int kSoundSeconds = 600;

constexpr std::uintmax_t kShaderFileBytes = 1 * kMegabyte;

// The player's gamepad mappings: a whole mapping database of a few thousand pads is well
// under a megabyte.
constexpr std::uintmax_t kGamepadMappingsBytes = 4 * kMegabyte;

} // namespace assetLimits

// The one way the game opens a file it reads: the whole of it into memory, and only when it is
// a regular file no larger than the bound. A FIFO would block start-up for ever and a device
// such as /dev/zero would never end; both are refused before a byte is read, as is a file
// larger than its bound.
class AssetFile {
public:
    AssetFile(const std::string& path, std::uintmax_t largestBytes);

    bool isRead() const { return problem.empty(); }
    // The file is there but was refused: not a regular file, or larger than its bound.
    bool isRefused() const { return refused; }
    // Why the file was not read, as one line naming it; empty when it was read.
    const std::string& getProblem() const { return problem; }

    const std::string& getPath() const { return path; }
    const std::string& getContents() const { return contents; }
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(contents.data()); }
    std::size_t size() const { return contents.size(); }

private:
    std::string path;
    std::string contents;
    std::string problem;
    bool refused = false;
};

// The second line of a refusal, naming the file and the bound it broke:
// "<path> <what>, more than the largest allowed, <bound>".
std::string beyondBound(const std::string& path, const std::string& what, const std::string& bound);
