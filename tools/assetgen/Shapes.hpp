#pragma once

#include "assetgen/Mesh.hpp"

#include <functional>

// Curved solids built on MeshBuilder::addSurface; all have outward normals.

// A tube around a spine curve (t in [0, 1]) with a radius along it. Texture coordinates run
// u around (0 .. uvScale.x) and v along (0 .. uvScale.y), offset by uvOffset. With capEnd the
// far end is closed by a cone to the spine's end point.
void addTube(MeshBuilder& mesh, const std::function<glm::vec3(float)>& spine,
             const std::function<float(float)>& radius, int around, int along, glm::vec2 uvScale,
             glm::vec2 uvOffset = glm::vec2(0.0f));

// An ellipsoid with its poles on the local y axis, placed by a transform. The optional
// bump scales the radius by (1 + bump(u, v)) for lumpy shapes.
void addEllipsoid(MeshBuilder& mesh, const glm::mat4& placement, glm::vec3 radii, int around, int rings,
                  const std::function<glm::vec2(float, float)>& uv,
                  const std::function<float(float, float)>& bump = nullptr);

// A box between two corners, each face carrying the whole texture rectangle given.
void addBox(MeshBuilder& mesh, const glm::mat4& placement, glm::vec3 low, glm::vec3 high, glm::vec2 uvLow,
            glm::vec2 uvHigh);
