// The generated images: sizes and channels, seamless tiling of the repeating textures, and
// a sky whose six faces meet without a seam.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// pixels always holds three bytes per pixel, whatever the file had; channels keeps the file's own
// count as stbi_load reports it.
struct Decoded {
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> pixels; // RGB

    // Row-major with three bytes per pixel: (x 2, y 1, c 0) at width 512 is (512 + 2) * 3 = 1542.
    // Returns float so that differences cannot wrap as unsigned.
    float at(int x, int y, int c) const { return pixels[(static_cast<size_t>(y) * width + x) * 3 + c]; }
};

// A missing or undecodable file leaves pixels empty, which each test checks first.
Decoded decode(const std::string& relative) {
    Decoded d;
    std::string path = std::string(UMBRA_RUNTIME_ROOT) + "/" + relative;
    unsigned char* data = stbi_load(path.c_str(), &d.width, &d.height, &d.channels, 3);
    if (data) {
        d.pixels.assign(data, data + static_cast<size_t>(d.width) * d.height * 3);
        stbi_image_free(data);
    }
    return d;
}

// Mean absolute difference over R, G and B, from 0 to 255.
float pixelDifference(const Decoded& a, int ax, int ay, const Decoded& b, int bx, int by) {
    float sum = 0.0f;
    for (int c = 0; c < 3; ++c)
        sum += std::fabs(a.at(ax, ay, c) - b.at(bx, by, c));
    return sum / 3.0f;
}

} // namespace

TEST(AssetImagesTest, EveryImageHasItsSizeAndChannels) {
    struct Expected {
        const char* path;
        int width, height, channels;
    };
    const Expected images[] = {
        {"textures/terrain/heightmapNew.png", 256, 256, 3}, {"textures/terrain/blendmapNew.png", 512, 512, 3},
        {"textures/terrain/sand.jpg", 512, 512, 3},         {"textures/terrain/path.jpg", 512, 512, 3},
        {"textures/terrain/dirt.jpg", 512, 512, 3},         {"textures/terrain/grass.jpg", 512, 512, 3},
        {"textures/terrain/waitingPlace.png", 512, 512, 3}, {"textures/water/DUDVMap.png", 512, 512, 3},
        {"textures/water/normalMap.png", 512, 512, 3},      {"textures/skybox/right.png", 512, 512, 3},
        {"textures/skybox/left.png", 512, 512, 3},          {"textures/skybox/top.png", 512, 512, 3},
        {"textures/skybox/bottom.png", 512, 512, 3},        {"textures/skybox/back.png", 512, 512, 3},
        {"textures/skybox/front.png", 512, 512, 3},
    };
    for (const Expected& e : images) {
        Decoded d = decode(e.path);
        // ASSERT ends the whole test at the first image that does not decode.
        ASSERT_FALSE(d.pixels.empty()) << e.path << " does not decode";
        EXPECT_EQ(d.width, e.width) << e.path;
        EXPECT_EQ(d.height, e.height) << e.path;
        EXPECT_EQ(d.channels, e.channels) << e.path;
    }
}

// Repeated side by side, a tileable texture continues across its edges as smoothly as it
// runs between neighbouring pixels anywhere inside.
TEST(AssetImagesTest, RepeatingTexturesTileWithoutSeams) {
    for (const char* path :
         {"textures/terrain/sand.jpg", "textures/terrain/path.jpg", "textures/terrain/dirt.jpg",
          "textures/terrain/grass.jpg", "textures/water/DUDVMap.png", "textures/water/normalMap.png"}) {
        Decoded d = decode(path);
        ASSERT_FALSE(d.pixels.empty()) << path;
        const int w = d.width, h = d.height;
        double inside = 0.0, acrossColumns = 0.0, acrossRows = 0.0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x + 1 < w; ++x)
                inside += pixelDifference(d, x, y, d, x + 1, y);
        // The average over the h * (w - 1) horizontal neighbour pairs is the baseline a seam is
        // measured against.
        inside /= static_cast<double>(h) * (w - 1);
        for (int y = 0; y < h; ++y)
            acrossColumns += pixelDifference(d, w - 1, y, d, 0, y);
        for (int x = 0; x < w; ++x)
            acrossRows += pixelDifference(d, x, h - 1, d, x, 0);
        acrossColumns /= h;
        acrossRows /= w;
        // A seam may be up to 1.5 times the inside difference plus one level: inside 4 allows less
        // than 7.
        EXPECT_LT(acrossColumns, 1.5 * inside + 1.0)
            << path << " shows a seam between its right and left edges";
        EXPECT_LT(acrossRows, 1.5 * inside + 1.0) << path << " shows a seam between its bottom and top edges";
        // Without this a blank texture would pass the seam checks trivially.
        EXPECT_GT(inside, 0.5) << path << " is flat";
    }
}

namespace {

// OpenGL's cube-map selection: which face a direction falls on and where.
void faceOf(float x, float y, float z, int& face, float& s, float& t) {
    // The largest absolute component picks the face; ties go to x, then y, then z. (1, 0.5, 0)
    // gives face 0, sc 0, tc -0.5, so s 0.5, t 0.25.
    float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z), sc, tc, ma;
    if (ax >= ay && ax >= az) {
        face = x > 0 ? 0 : 1;
        ma = ax;
        sc = x > 0 ? -z : z;
        tc = -y;
    } else if (ay >= az) {
        face = y > 0 ? 2 : 3;
        ma = ay;
        sc = x;
        tc = y > 0 ? z : -z;
    } else {
        face = z > 0 ? 4 : 5;
        ma = az;
        sc = z > 0 ? x : -x;
        tc = -y;
    }
    // Maps face coordinates from [-1, 1] to [0, 1].
    s = 0.5f * (sc / ma + 1.0f);
    t = 0.5f * (tc / ma + 1.0f);
}

// The direction through face coordinates (s, t), inverting the table above.
void directionOf(int face, float s, float t, float& x, float& y, float& z) {
    // The result is not normalised; its major component is always plus or minus 1, which faceOf
    // needs.
    float sc = 2.0f * s - 1.0f, tc = 2.0f * t - 1.0f;
    switch (face) {
    case 0:
        x = 1;
        y = -tc;
        z = -sc;
        break;
    case 1:
        x = -1;
        y = -tc;
        z = sc;
        break;
    case 2:
        x = sc;
        y = 1;
        z = tc;
        break;
    case 3:
        x = sc;
        y = -1;
        z = -tc;
        break;
    case 4:
        x = sc;
        y = -tc;
        z = 1;
        break;
    default:
        x = -sc;
        y = -tc;
        z = -1;
        break;
    }
}

} // namespace

TEST(AssetImagesTest, SkyFacesMeetAlongEveryEdge) {
    const char* names[6] = {"right", "left", "top", "bottom", "back", "front"};
    std::vector<Decoded> faces;
    for (const char* name : names) {
        faces.push_back(decode(std::string("textures/skybox/") + name + ".png"));
        ASSERT_FALSE(faces.back().pixels.empty()) << name;
    }
    // All six faces are taken to be square and as wide as the first.
    const int n = faces[0].width;
    for (int f = 0; f < 6; ++f) {
        // Walk each of the four edges; step one pixel beyond it onto the neighbouring face.
        for (int edge = 0; edge < 4; ++edge) {
            double across = 0.0, along = 0.0;
            for (int i = 0; i < n; ++i) {
                // Edge 0 is the left column, 1 the right, 2 the top row, 3 the bottom; i walks
                // along the edge.
                int px = edge == 0 ? 0 : edge == 1 ? n - 1 : i;
                int py = edge == 2 ? 0 : edge == 3 ? n - 1 : i;
                float s = (px + 0.5f) / n, t = (py + 0.5f) / n;
                // One pixel outward, past [0, 1]: with n 512 on edge 0, s becomes -0.5 / 512, so
                // sc drops just below -1 and another axis becomes the major one.
                float os = edge == 0 ? -1.0f / n : edge == 1 ? 1.0f / n : 0.0f;
                float ot = edge == 2 ? -1.0f / n : edge == 3 ? 1.0f / n : 0.0f;
                float x, y, z;
                directionOf(f, s + os, t + ot, x, y, z);
                int g;
                float gs, gt;
                faceOf(x, y, z, g, gs, gt);
                // Stepping off an edge must land on a different face, or the tables disagree.
                ASSERT_NE(g, f) << "face " << names[f] << " edge " << edge;
                int gx = std::min(n - 1, std::max(0, static_cast<int>(gs * n)));
                int gy = std::min(n - 1, std::max(0, static_cast<int>(gt * n)));
                across += pixelDifference(faces[f], px, py, faces[g], gx, gy);
                int inner = edge == 0 ? 1 : edge == 1 ? n - 2 : 0;
                int innerY = edge == 2 ? 1 : edge == 3 ? n - 2 : 0;
                // The baseline is the edge pixel against its inward neighbour on the same face.
                along += edge < 2 ? pixelDifference(faces[f], px, py, faces[f], inner, py)
                                  : pixelDifference(faces[f], px, py, faces[f], px, innerY);
            }
            across /= n;
            along /= n;
            // Seams across faces may exceed the in-face change by half plus 1.5 levels.
            EXPECT_LT(across, 1.5 * along + 1.5)
                << "seam at edge " << edge << " of the " << names[f] << " face";
        }
    }
}

TEST(AssetImagesTest, SkyMatchesTheClearColourAtTheHorizonAndIsDarkOverhead) {
    Decoded front = decode("textures/skybox/front.png");
    Decoded top = decode("textures/skybox/top.png");
    ASSERT_FALSE(front.pixels.empty());
    ASSERT_FALSE(top.pixels.empty());
    const int n = front.width;
    // The middle row of a side face looks at the horizon.
    const float clear[3] = {0.41f, 0.2f, 0.42f};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(front.at(n / 4, n / 2, c) / 255.0f, clear[c], 0.06f) << "channel " << c;
    // The centre of the top face, as the mean of its channels, must stay under 60 of 255.
    float zenith = (top.at(n / 2, n / 2, 0) + top.at(n / 2, n / 2, 1) + top.at(n / 2, n / 2, 2)) / 3.0f;
    EXPECT_LT(zenith, 60.0f);
}
