#pragma once

#include <glm/glm.hpp>

#include <string>

// The night sky as six cube-map faces (right, left, top, bottom, back, front = +X, -X, +Y,
// -Y, +Z, -Z). Each pixel's colour is a function of its view direction only, so the faces
// meet without a seam.
glm::vec3 skyColour(glm::vec3 direction);
// The view direction of face pixel (column i, row j) of a size x size face, with OpenGL's
// cube-map orientation (row 0 is the face's t = 0).
glm::vec3 cubeFaceDirection(int face, int i, int j, int size);
void writeSky(const std::string& root);
