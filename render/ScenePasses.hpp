#pragma once

#include "render/ViewVolume.hpp"

#include <vector>

// Draws everything visible in a colour pass, culled and filled or wire-frame as the switches
// say; returns the number of triangles submitted. Counts the entities drawn in objectsDrawn.
// The pass's view volume lets the ground leave out what the pass cannot see; the picture is
// the same, and the count with culling off still takes in the whole ground.
// The sea's targets at the lower quality levels leave the small models out (the coins, the eyes
// and the grass): their mirror images are a few blurred pixels.
enum class SceneDetail { Everything, WithoutSmallModels };
unsigned int drawScene(const ViewVolume& volume = ViewVolume(), SceneDetail detail = SceneDetail::Everything);

// Draws the shadow casters with the depth program.
void drawShadowCasters(const ViewVolume& volume = ViewVolume());

// The two halves of drawShadowCasters: what never moves (the ground and the trees) and what
// may (the player, the boat, the platforms, the coins and the eyes). The
// moving casters mark their places in the game's shadow map.
void drawStillShadowCasters(const ViewVolume& volume);
void drawMovingShadowCasters(const ViewVolume& volume);
// Everything besides the light that decides the still casters' depth, as bytes to compare.
void describeStillShadowCasters(std::vector<unsigned char>& description);
