#pragma once

#include <GL/glew.h>

// The night sky: a unit cube drawn with the game's cube-map program on the far plane, behind
// everything else, cube-mapped with the six faces under "../textures/skybox/".
class Skybox {
public:
    // Builds the cube and loads the faces; a face that cannot be read is reported and left
    // black.
    Skybox();
    virtual ~Skybox();
    Skybox(const Skybox&) = delete;
    Skybox& operator=(const Skybox&) = delete;

    // Both return the cube's 12 triangles, leave the cube-map program current with the cube
    // map bound on unit 0, and leave the depth test at GL_LESS.
    unsigned int draw();
    unsigned int drawLines();

    // The cube map's magnification filter follows the texture-sampling switch (linear or
    // nearest); leaves no cube map bound.
    void applyTextureFilter(bool linear) const;

    GLuint getCubeMap() const { return cubeMap; }
    GLuint getVertexBuffer() const { return vertexBuffer; }

private:
    unsigned int drawAs(GLenum primitive);

    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint cubeMap = 0;
};
