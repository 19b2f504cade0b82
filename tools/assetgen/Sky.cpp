/*
 * Renders the night-sky cube map. For every pixel of six 512 by 512 faces it turns the pixel into
 * a view direction, asks skyColour for a colour and writes each face as a PNG under
 * textures/skybox. skyColour layers a height gradient, a galaxy band, moon glow, stars, clouds and
 * the moon disc in that order, with each layer adding to or mixing over the ones before it. Stars
 * come from hashed lattice cells and clouds from fractal noise, both evaluated on the direction
 * itself, so pixels and faces share no state.
 */
#include "assetgen/Sky.hpp"

#include "assetgen/Image.hpp"
#include "assetgen/Noise.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int faceSize = 512;

// The horizon matches the clear colour (0.41, 0.2, 0.42). The moon stands in the west, the
// side the moonlight comes from (the directional light shines along (1, -1, 0)), but lower
// than the light, 24 degrees up: the camera never looks more than 35 degrees above the
// horizon, and the moon should be seen over the sea.
const glm::vec3 horizon(0.41f, 0.2f, 0.42f);
const glm::vec3 zenith(0.035f, 0.03f, 0.12f);
const glm::vec3 below(0.16f, 0.08f, 0.2f);
const glm::vec3 moonDirection = glm::normalize(glm::vec3(-1.0f, 0.45f, 0.0f));
constexpr float moonRadius = 0.05f; // radians

glm::vec3 stars(glm::vec3 d) {
    const float cells = 90.0f;
    // Scaling the unit direction by 90 lays a lattice of unit cells over a sphere of radius 90;
    // the 27 cells around the point are all checked because a star placed in a neighbouring cell
    // can still lie near this direction.
    glm::vec3 p = d * cells;
    glm::ivec3 base(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                    static_cast<int>(std::floor(p.z)));
    glm::vec3 light(0.0f);
    for (int z = -1; z <= 1; ++z)
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) {
                glm::ivec3 c = base + glm::ivec3(x, y, z);
                std::uint32_t h = hashInts(c.x, c.y, c.z, 601u);
                // A cell holds a star only when its hash maps to at most 0.032, so most cells are
                // empty; further hashes with other seeds give the star's position inside the cell,
                // its magnitude and its tint.
                if (hashToUnit(h) > 0.032f)
                    continue;
                glm::vec3 star(c.x + hashToUnit(hashInts(c.x, c.y, c.z, 603u)),
                               c.y + hashToUnit(hashInts(c.x, c.y, c.z, 605u)),
                               c.z + hashToUnit(hashInts(c.x, c.y, c.z, 607u)));
                star = glm::normalize(star);
                float closeness = glm::dot(star, d);
                // Only stars within about 0.014 radians of the direction (cosine 0.9999) can add
                // light.
                if (closeness < 0.9999f)
                    continue;
                // For small angles 2(1 - cos θ) is close to θ squared, so brightness falls as a
                // Gaussian of the angle, with a width of size, which ranges from 0.0015 to 0.0035
                // radians.
                float angleSquared = 2.0f * (1.0f - closeness);
                // The sixth power keeps most stars faint: a hash of 0.5 gives a magnitude of
                // 0.016, and only hashes near 1 come close to full brightness.
                float magnitude = std::pow(hashToUnit(hashInts(c.x, c.y, c.z, 609u)), 6.0f);
                float size = 0.0015f + 0.002f * magnitude;
                float brightness = (0.2f + 1.5f * magnitude) * std::exp(-angleSquared / (size * size));
                float tint = hashToUnit(hashInts(c.x, c.y, c.z, 611u));
                glm::vec3 colour = tint < 0.3f
                                       ? glm::vec3(0.75f, 0.85f, 1.0f)
                                       : (tint > 0.85f ? glm::vec3(1.0f, 0.9f, 0.7f) : glm::vec3(1.0f));
                light += colour * brightness;
            }
    return light;
}

float cloudCover(glm::vec3 d) {
    if (d.y <= 0.0f)
        return 0.0f;
    // Clouds on a flat layer overhead, seen in perspective.
    glm::vec2 p = glm::vec2(d.x, d.z) / (d.y + 0.12f);
    float n = fbm2(p.x * 1.3f + 7.0f, p.y * 2.2f, 5, 0.55f, 613u);
    float cover = smoothstep01(0.05f, 0.55f, n);
    // Cover fades in as height goes from 0.03 to 0.25 and is capped at one half, so the clouds
    // stay thin and vanish towards the horizon.
    return cover * smoothstep01(0.03f, 0.25f, d.y) * 0.5f;
}

glm::vec3 skyColour(glm::vec3 d) {
    d = glm::normalize(d);
    float e = d.y;
    glm::vec3 colour;
    if (e >= 0.0f) {
        // The exponent 0.55 stretches the low sky: an elevation of 0.1 already gives t of about
        // 0.28, so the horizon colour gives way quickly.
        float t = std::pow(e, 0.55f);
        colour = glm::mix(horizon, glm::vec3(0.16f, 0.08f, 0.3f), smoothstep01(0.0f, 0.45f, t));
        colour = glm::mix(colour, zenith, smoothstep01(0.3f, 1.0f, t));
    } else {
        colour = glm::mix(horizon, below, smoothstep01(0.0f, 0.25f, -e));
    }

    // A faint band of the galaxy across the sky.
    glm::vec3 bandAxis = glm::normalize(glm::vec3(0.3f, 0.35f, -0.88f));
    // The band is brightest on the great circle perpendicular to bandAxis and falls to 1/e where
    // the dot product reaches about 0.16.
    float band = std::exp(-std::pow(glm::dot(d, bandAxis), 2.0f) / 0.025f);
    float dust = 0.5f + 0.5f * fbm3(d.x * 6.0f, d.y * 6.0f, d.z * 6.0f, 4, 0.55f, 615u);
    float starsVisible = smoothstep01(0.0f, 0.2f, e);
    colour += glm::vec3(0.1f, 0.08f, 0.14f) * band * dust * starsVisible;

    float moonAngle = std::acos(std::clamp(glm::dot(d, moonDirection), -1.0f, 1.0f));
    // The glow has two exponential falloffs in angle: a tight halo with a scale of 0.07 radians
    // and a wide haze with a scale of 0.4.
    float glow = 0.28f * std::exp(-moonAngle / 0.07f) + 0.12f * std::exp(-moonAngle / 0.4f);
    colour += glm::vec3(0.55f, 0.52f, 0.68f) * glow;

    // Stars fade where the glow is strong and are gone wherever the glow reaches a third.
    float starLight = 1.0f - std::min(1.0f, glow * 3.0f);
    colour += stars(d) * starsVisible * starLight * (1.0f + 0.6f * band);

    float cover = cloudCover(d);
    glm::vec3 cloudColour =
        glm::mix(glm::vec3(0.3f, 0.22f, 0.38f), glm::vec3(0.8f, 0.76f, 0.9f), std::min(1.0f, glow * 2.5f));
    colour = glm::mix(colour, cloudColour, cover);

    if (moonAngle < moonRadius + 0.004f) {
        // Moon disc: tangent-plane coordinates for its seas and craters, darker towards the limb.
        glm::vec3 east = glm::normalize(glm::cross(glm::vec3(0, 1, 0), moonDirection));
        glm::vec3 north = glm::cross(moonDirection, east);
        // q is measured in moon radii, so r = 1 at the rim.
        glm::vec2 q(glm::dot(d, east) / moonRadius, glm::dot(d, north) / moonRadius);
        float r = glm::length(q);
        float seas = smoothstep01(0.1f, 0.45f, fbm2(q.x * 1.6f + 3.0f, q.y * 1.6f, 4, 0.5f, 617u));
        float craters = tileableCells(q.x * 0.5f + 5.0f, q.y * 0.5f + 5.0f, 9, 0.9f, 619u).f1;
        // Limb darkening: the factor is 1 at the centre and sqrt(0.15) ≈ 0.39 at the rim, which
        // lowers the brightness term from 1.0 to about 0.83.
        float limb = std::sqrt(std::max(0.0f, 1.0f - r * r * 0.85f));
        glm::vec3 surface = glm::vec3(1.0f, 0.98f, 0.9f) * (0.72f + 0.28f * limb) * (1.0f - 0.25f * seas);
        surface *= 0.93f + 0.07f * smoothstep01(0.1f, 0.3f, craters);
        // edge runs from 1 at 0.002 radians inside the rim to 0 at 0.002 outside, softening the
        // disc's outline.
        float edge = std::clamp((moonRadius + 0.002f - moonAngle) / 0.004f, 0.0f, 1.0f);
        // Clouds in front of the moon cover it at 60 percent of their strength.
        colour = glm::mix(colour, glm::mix(surface, cloudColour, cover * 0.6f), edge);
    }
    return glm::clamp(colour, 0.0f, 1.0f);
}

// The view direction through pixel (column i, row j) of a face; row 0 is the face's t = 0.
glm::vec3 cubeFaceDirection(int face, int i, int j, int size) {
    // Pixel centres map into (-1, 1): for size 512, i = 0 gives -0.998 and i = 511 gives 0.998.
    float sc = 2.0f * (i + 0.5f) / size - 1.0f;
    float tc = 2.0f * (j + 0.5f) / size - 1.0f;
    // The axis and signs for each face follow OpenGL's cube-map face table; the direction is left
    // unnormalised because skyColour normalises it.
    switch (face) {
    case 0:
        return glm::vec3(1.0f, -tc, -sc);
    case 1:
        return glm::vec3(-1.0f, -tc, sc);
    case 2:
        return glm::vec3(sc, 1.0f, tc);
    case 3:
        return glm::vec3(sc, -1.0f, -tc);
    case 4:
        return glm::vec3(sc, -tc, 1.0f);
    default:
        return glm::vec3(-sc, -tc, -1.0f);
    }
}

} // namespace

void writeSky(const std::string& root) {
    const char* names[6] = {"right", "left", "top", "bottom", "back", "front"};
    for (int face = 0; face < 6; ++face) {
        Image image(faceSize, faceSize);
        for (int j = 0; j < faceSize; ++j)
            for (int i = 0; i < faceSize; ++i)
                image.at(i, j) = glm::vec4(skyColour(cubeFaceDirection(face, i, j, faceSize)), 1.0f);
        image.writePng(root + "/textures/skybox/" + names[face] + ".png", 3);
    }
}
