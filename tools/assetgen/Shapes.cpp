/*
 * Builds curved and boxy solids into a MeshBuilder: a tube swept along a spine curve, an ellipsoid
 * and a box. Each shape either hands a parametric position function of (u, v) to addSurface or
 * adds flat quads. The ellipsoid and box first note the index of the first vertex they add, so
 * that transformFrom places only their own vertices. The tube first computes a table of twist-free
 * frames along its spine and then interpolates that table for every surface vertex.
 */
#include "assetgen/Shapes.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float twoPi = 6.2831853f;
constexpr float pi = 3.14159265f;

// One sample of the spine: its position and two unit vectors perpendicular to the tangent, which
// span the plane of the tube's cross-section circle.
struct Frame {
    glm::vec3 point;
    glm::vec3 normal;
    glm::vec3 binormal;
};

// Frames transported along the spine without twisting.
std::vector<Frame> transportFrames(const std::function<glm::vec3(float)>& spine, int samples) {
    // Holds samples + 1 frames so that both t = 0 and t = 1 are sampled.
    std::vector<Frame> frames(samples + 1);
    glm::vec3 normal(0.0f);
    for (int i = 0; i <= samples; ++i) {
        float t = static_cast<float>(i) / samples;
        // The tangent comes from a central difference over ±0.001 in t, one-sided at the ends; the
        // spine must move over that span, or the normalisation divides by zero.
        float a = std::max(0.0f, t - 0.001f), b = std::min(1.0f, t + 0.001f);
        glm::vec3 tangent = glm::normalize(spine(b) - spine(a));
        if (i == 0) {
            // The first normal only has to be perpendicular to the tangent; world up is used
            // unless the tangent's y component reaches 0.9, where the cross product would be too
            // short.
            glm::vec3 reference = std::fabs(tangent.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
            normal = glm::normalize(glm::cross(reference, tangent));
        } else {
            // Each later normal is the previous one with its component along the new tangent
            // removed, so the frame turns only as much as the tangent does and the tube does not
            // twist.
            normal = glm::normalize(normal - tangent * glm::dot(normal, tangent));
        }
        frames[i] = {spine(t), normal, glm::cross(tangent, normal)};
    }
    return frames;
}

} // namespace

void addTube(MeshBuilder& mesh, const std::function<glm::vec3(float)>& spine,
             const std::function<float(float)>& radius, int around, int along, glm::vec2 uvScale,
             glm::vec2 uvOffset) {
    const int samples = 256;
    std::vector<Frame> frames = transportFrames(spine, samples);
    auto frameAt = [&](float t) {
        // Maps t to a frame interval: with 256 samples, t = 0.5 gives f = 128, i = 128, s = 0; t =
        // 1 is clamped to i = 255 with s = 1, so frames[i + 1] stays in range.
        float f = std::clamp(t, 0.0f, 1.0f) * samples;
        int i = std::min(samples - 1, static_cast<int>(f));
        float s = f - i;
        // Blended vectors are renormalised because mixing two unit vectors shortens them.
        glm::vec3 n = glm::normalize(glm::mix(frames[i].normal, frames[i + 1].normal, s));
        glm::vec3 b = glm::normalize(glm::mix(frames[i].binormal, frames[i + 1].binormal, s));
        return std::make_pair(n, b);
    };
    mesh.addSurface(
        around, along,
        [&](float u, float v) {
            auto [n, b] = frameAt(v);
            float a = twoPi * u;
            // The ring at v is a circle of radius(v) in the frame's normal-binormal plane,
            // starting along the normal at u = 0.
            return spine(v) + radius(v) * (n * std::cos(a) + b * std::sin(a));
        },
        [&](float u, float v) { return uvOffset + glm::vec2(u * uvScale.x, v * uvScale.y); });
}

void addEllipsoid(MeshBuilder& mesh, const glm::mat4& placement, glm::vec3 radii, int around, int rings,
                  const std::function<glm::vec2(float, float)>& uv,
                  const std::function<float(float, float)>& bump) {
    std::uint32_t first = mesh.vertexCount();
    mesh.addSurface(
        around, rings,
        [&](float u, float v) {
            // theta runs from 0 at v = 0, the +y pole, to pi at v = 1, the -y pole.
            float a = twoPi * u, theta = pi * v;
            // The bump scales the whole position, so it moves the surface along the line from the
            // centre rather than along the normal.
            float scale = bump ? 1.0f + bump(u, v) : 1.0f;
            return scale * glm::vec3(radii.x * std::sin(theta) * std::cos(a), radii.y * std::cos(theta),
                                     radii.z * std::sin(theta) * std::sin(a));
        },
        uv);
    mesh.transformFrom(first, placement);
}

void addBox(MeshBuilder& mesh, const glm::mat4& placement, glm::vec3 l, glm::vec3 h, glm::vec2 a,
            glm::vec2 b) {
    std::uint32_t first = mesh.vertexCount();
    glm::vec2 uv0(a.x, b.y), uv1(b.x, b.y), uv2(b.x, a.y),
        uv3(a.x, a.y); // bottom-left, then counter-clockwise
    // Every face lists its corners counter-clockwise as seen from outside the box, starting at the
    // corner that takes uv0, so all six faces get the same texture orientation relative to their
    // own edges.
    mesh.addFlatQuad({l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}, uv0, uv1, uv2,
                     uv3); // +z
    mesh.addFlatQuad({h.x, l.y, l.z}, {l.x, l.y, l.z}, {l.x, h.y, l.z}, {h.x, h.y, l.z}, uv0, uv1, uv2,
                     uv3); // -z
    mesh.addFlatQuad({h.x, l.y, h.z}, {h.x, l.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, uv0, uv1, uv2,
                     uv3); // +x
    mesh.addFlatQuad({l.x, l.y, l.z}, {l.x, l.y, h.z}, {l.x, h.y, h.z}, {l.x, h.y, l.z}, uv0, uv1, uv2,
                     uv3); // -x
    mesh.addFlatQuad({l.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, l.z}, {l.x, h.y, l.z}, uv0, uv1, uv2,
                     uv3); // +y
    mesh.addFlatQuad({l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}, uv0, uv1, uv2,
                     uv3); // -y
    mesh.transformFrom(first, placement);
}
