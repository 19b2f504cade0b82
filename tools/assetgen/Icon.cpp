#include "assetgen/Icon.hpp"

#include "assetgen/Image.hpp"
#include "assetgen/Noise.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int iconSize = 256;
constexpr int samplesPerAxis = 4; // 16 samples per pixel smooth every edge

// Drawing coordinates: the tile spans [0, 1] in both axes, y pointing down.

// Coverage of an edge at signed distance d (negative inside), about one pixel wide.
float inside(float d) {
    return std::clamp(0.5f - d * iconSize / 1.5f, 0.0f, 1.0f);
}

float roundedSquare(glm::vec2 p, float corner) {
    glm::vec2 q = glm::abs(p - glm::vec2(0.5f)) - glm::vec2(0.5f - corner);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - a - ab * t);
}

// Position of p in the parallelogram spanned from origin by u and v, in [0, 1]^2 when inside.
glm::vec2 parallelogramCoordinates(glm::vec2 p, glm::vec2 origin, glm::vec2 u, glm::vec2 v) {
    glm::vec2 d = p - origin;
    float det = u.x * v.y - u.y * v.x;
    return glm::vec2((d.x * v.y - d.y * v.x) / det, (u.x * d.y - u.y * d.x) / det);
}

bool unitSquare(glm::vec2 c) {
    return c.x >= 0.0f && c.x <= 1.0f && c.y >= 0.0f && c.y <= 1.0f;
}

// One face of the crate: a frame of boards, a diagonal brace and horizontal planks.
glm::vec3 crateFace(glm::vec2 c, float shade) {
    const glm::vec3 light = srgb(196, 146, 92), dark = srgb(112, 74, 42);
    const float frame = 0.14f;
    float border = std::min({c.x, c.y, 1.0f - c.x, 1.0f - c.y});
    float grainAcross = c.y;
    float seam = 1.0f;
    if (border < frame) {
        seam = std::min(1.0f, std::min(border, frame - border) / 0.025f);
        bool vertical = std::min(c.x, 1.0f - c.x) < frame && std::min(c.y, 1.0f - c.y) >= frame;
        grainAcross = vertical ? c.x : c.y;
    } else {
        float diagonal = std::fabs(c.x - (1.0f - c.y)) / std::sqrt(2.0f);
        if (diagonal < 0.09f) {
            seam = std::min(1.0f, (0.09f - diagonal) / 0.02f);
            grainAcross = diagonal;
        } else {
            float row = (c.y - frame) / ((1.0f - 2.0f * frame) / 3.0f);
            float within = row - std::floor(row);
            seam = std::min(1.0f, std::min(within, 1.0f - within) / 0.06f);
        }
    }
    float rings =
        0.5f + 0.5f * std::sin(grainAcross * 90.0f + 3.0f * fbm2(c.x * 3.0f, c.y * 3.0f, 2, 0.5f, 801u));
    glm::vec3 wood = glm::mix(dark, light, 0.45f + 0.35f * rings);
    return wood * (0.5f + 0.5f * seam) * shade;
}

// The colour and coverage of the tile at one sample point.
glm::vec4 sample(glm::vec2 p) {
    float tile = inside(roundedSquare(p, 0.11f));
    if (tile <= 0.0f)
        return glm::vec4(0.0f);

    // Night sky from a deep blue top to the purple horizon, with stars and the moon.
    const glm::vec3 zenith(0.035f, 0.03f, 0.12f), horizon(0.41f, 0.2f, 0.42f);
    glm::vec3 colour = glm::mix(zenith, horizon, smoothstep01(0.1f, 0.85f, p.y));
    glm::ivec2 cell(static_cast<int>(p.x * 40.0f), static_cast<int>(p.y * 40.0f));
    if (hashToUnit(hashInts(cell.x, cell.y, 0, 803u)) < 0.12f) {
        glm::vec2 star((cell.x + 0.2f + 0.6f * hashToUnit(hashInts(cell.x, cell.y, 1, 803u))) / 40.0f,
                       (cell.y + 0.2f + 0.6f * hashToUnit(hashInts(cell.x, cell.y, 2, 803u))) / 40.0f);
        colour += glm::vec3(0.8f) * inside(glm::length(p - star) - 0.004f) * (1.0f - p.y);
    }
    const glm::vec2 moon(0.82f, 0.2f);
    float moonDistance = glm::length(p - moon);
    colour += glm::vec3(0.45f, 0.42f, 0.55f) * 0.25f * std::exp(-moonDistance / 0.08f);
    colour = glm::mix(colour, glm::vec3(1.0f, 0.97f, 0.88f), inside(moonDistance - 0.055f));

    // The hill, with a pool of light where the cone meets it.
    const float groundLine = 0.8f + 0.03f * std::sin(p.x * 5.0f + 1.0f);
    glm::vec3 grass = glm::mix(srgb(24, 52, 34), srgb(12, 30, 22), smoothstep01(0.8f, 1.0f, p.y));
    colour = glm::mix(colour, grass, inside(groundLine - p.y));
    glm::vec2 pool = (p - glm::vec2(0.5f, 0.86f)) / glm::vec2(0.3f, 0.065f);
    colour += glm::vec3(0.55f, 0.5f, 0.25f) * inside((glm::length(pool) - 1.0f) * 0.065f) *
              inside(groundLine - p.y) * (1.0f - 0.5f * glm::length(pool));

    // The cone of light from the eye down to the pool.
    const glm::vec2 apex(0.5f, 0.2f);
    float spread = std::max(0.0f, (p.y - apex.y) / (0.86f - apex.y));
    float coneEdge = std::fabs(p.x - apex.x) - 0.3f * spread;
    float inCone = inside(coneEdge) * smoothstep01(0.2f, 0.26f, p.y) * (p.y < 0.9f ? 1.0f : 0.0f);
    const glm::vec3 coneLight(1.0f, 0.9f, 0.55f);
    colour = glm::mix(colour, coneLight, 0.22f * inCone);

    // The crate, seen from a little above and to the right, lit by the cone.
    const glm::vec2 corner(0.3f, 0.58f), across(0.3f, 0.02f), down(0.0f, 0.26f), back(0.12f, -0.08f);
    float lit = 1.0f + 0.35f * inCone;
    glm::vec2 front = parallelogramCoordinates(p, corner, across, down);
    glm::vec2 top = parallelogramCoordinates(p, corner + back, across, -back);
    glm::vec2 side = parallelogramCoordinates(p, corner + across, back, down);
    if (unitSquare(front))
        colour = crateFace(front, 1.0f * lit);
    else if (unitSquare(top))
        colour = crateFace(glm::vec2(top.x, 1.0f - top.y), 1.15f * lit);
    else if (unitSquare(side))
        colour = crateFace(side, 0.55f * lit);

    // The branch the eye hangs from, and the eye looking down at the crate.
    float branch = std::min(segmentDistance(p, glm::vec2(-0.05f, 0.07f), glm::vec2(0.56f, 0.04f)) - 0.018f,
                            segmentDistance(p, glm::vec2(0.5f, 0.05f), glm::vec2(0.5f, 0.1f)) - 0.008f);
    colour = glm::mix(colour, srgb(40, 26, 20), inside(branch));
    const glm::vec2 eye(0.5f, 0.16f);
    float eyeDistance = glm::length(p - eye);
    if (eyeDistance < 0.09f) {
        float rim = smoothstep01(0.02f, 0.085f, glm::length(p - eye + glm::vec2(0.025f, 0.03f)));
        glm::vec3 ball = glm::mix(glm::vec3(0.98f, 0.96f, 0.92f), glm::vec3(0.6f, 0.55f, 0.6f), rim);
        glm::vec2 iris = eye + glm::vec2(0.0f, 0.035f);
        float irisDistance = glm::length((p - iris) / glm::vec2(1.0f, 0.8f));
        ball = glm::mix(ball, srgb(196, 48, 30), inside(irisDistance - 0.04f));
        ball = glm::mix(ball, glm::vec3(0.03f), inside(irisDistance - 0.018f));
        ball = glm::mix(ball, glm::vec3(1.0f),
                        inside(glm::length(p - iris + glm::vec2(0.012f, 0.012f)) - 0.006f));
        colour = glm::mix(colour, ball, inside(eyeDistance - 0.075f));
    }
    return glm::vec4(glm::clamp(colour, 0.0f, 1.0f), tile);
}

} // namespace

void writeIcon(const std::string& root) {
    Image image(iconSize, iconSize);
    for (int y = 0; y < iconSize; ++y)
        for (int x = 0; x < iconSize; ++x) {
            // Colours are averaged by coverage so the transparent corners do not darken the rim.
            glm::vec3 colour(0.0f);
            float coverage = 0.0f;
            for (int j = 0; j < samplesPerAxis; ++j)
                for (int i = 0; i < samplesPerAxis; ++i) {
                    glm::vec2 p((x + (i + 0.5f) / samplesPerAxis) / iconSize,
                                (y + (j + 0.5f) / samplesPerAxis) / iconSize);
                    glm::vec4 s = sample(p);
                    colour += glm::vec3(s) * s.a;
                    coverage += s.a;
                }
            const float count = samplesPerAxis * samplesPerAxis;
            image.at(x, y) =
                coverage > 0.0f ? glm::vec4(colour / coverage, coverage / count) : glm::vec4(0.0f);
        }
    image.writePng(root + "/icons/umbra-crate.png", 4);
}
