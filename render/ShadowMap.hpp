#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

class Shader;

// The depth map of one directional light that follows the player: a square depth texture and
// its framebuffer, covering a 200 x 200 unit square centred on the player.
class ShadowMap {
public:
    ShadowMap();
    virtual ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Places the light over the player, makes the depth program current with this frame's
    // light-space matrix, and binds and clears the map at its own viewport. Polygon offset
    // stays enabled afterwards.
    void beginShadowPass();
    // Hands the map on the given texture unit and the latest light-space matrix to a lit
    // program; leaves program 0 current and the map bound on that unit.
    void bindShadowMap(const Shader& shader, int textureUnit);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    GLuint getFramebuffer() const { return framebuffer; }
    GLuint getDepthTexture() const { return depthTexture; }
    const glm::mat4& getLightProjection() const { return lightProjection; }
    const glm::mat4& getLightSpaceMatrix() const { return lightSpaceMatrix; }

private:
    int width = 4096;
    int height = 4096;
    GLuint framebuffer = 0;
    GLuint depthTexture = 0;
    glm::mat4 lightProjection{1.0f};
    glm::mat4 lightSpaceMatrix{1.0f};
    float nearPlane = -100.0f;
    float farPlane = 200.0f;
};
