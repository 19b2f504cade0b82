#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <vector>

class Entity;
class Model;

// What the game's frame would cost in plain GL: the same four passes into the same targets
// (the two water targets, the shadow map and the window), drawing the same geometry from the
// running game's state (the terrain grid, every model's meshes at every entity's place, the
// platforms' discs, the sky cube and the sea quad), but with trivial shaders: one texture
// read per pixel, no lights, no shadows, uniform locations looked up once. Made and run after
// the game has started; its passes are timed into the frame profile like the game's.
class ReferenceFrame {
public:
    ReferenceFrame();
    ~ReferenceFrame();
    ReferenceFrame(const ReferenceFrame&) = delete;
    ReferenceFrame& operator=(const ReferenceFrame&) = delete;

    // The four passes and the buffer swap.
    void run();

private:
    struct Program {
        GLuint name = 0;
        GLint model = -1;
        GLint view = -1;
        GLint projection = -1;
        GLint clipPlane = -1;
    };
    struct Geometry {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint elementBuffer = 0;
        GLsizei indexCount = 0;
    };

    void drawColourPass(GLuint frameBuffer, int width, int height, const glm::mat4& view,
                        const glm::vec4& clipPlane, bool withSea);
    void drawShadowPass();
    void drawEntity(const Program& program, const Entity& entity) const;
    void drawModel(const Program& program, const Model* model, const glm::mat4& placement) const;
    void drawPlatforms(const Program& program) const;
    void drawTerrain(const Program& program) const;

    Program scene;
    Program depth;
    Program sky;
    Program sea;
    Geometry terrain;
    Geometry disc;
    Geometry seaQuad;
    GLuint skyArray = 0;
    glm::mat4 projection{1.0f};
};
