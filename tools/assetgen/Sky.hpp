#pragma once

#include <string>

// The night sky as six cube-map faces (right, left, top, bottom, back, front = +X, -X, +Y,
// -Y, +Z, -Z): a gradient from the purple horizon to a deep blue zenith, stars, a faint band
// of the galaxy, thin clouds and the moon where the moonlight comes from. Each pixel's
// colour is a function of its view direction only (with OpenGL's cube-map orientation), so
// the faces meet without a seam.
void writeSky(const std::string& root);
