#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <vector>

class Shader;

// The depth map of one directional light that follows the player: a square depth texture and
// its framebuffer, covering a 200 x 200 unit square centred on the point each pass is handed
// (the crate's position).
class ShadowMap {
public:
    ShadowMap();
    virtual ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Places the light over the followed point, makes the depth program current with this
    // frame's light-space matrix, and binds and clears the map at its own viewport. Polygon
    // offset stays enabled afterwards.
    void beginShadowPass(const glm::vec3& followed);
    // The frame's shadow pass, keeping the depth of the still casters (the ground, the trees)
    // while nothing that decides it changes: the light, which follows the `followed` point, and
    // `stillScene`, the caller's description of the still casters. It places the light as
    // beginShadowPass does. When it returns true, the caller draws the still casters now; it
    // then calls beginMovingCasters and draws the moving casters, marking the world box of each
    // with coverMoving, so that the next frame can take back just those places.
    bool beginKeptShadowPass(const glm::vec3& followed, const std::vector<unsigned char>& stillScene);
    void beginMovingCasters();
    void coverMoving(const glm::vec3& low, const glm::vec3& high);
    // Marks the world box of a still caster drawn into the map (kept with the still depth).
    void coverStill(const glm::vec3& low, const glm::vec3& high);
    // Whether a caster of the latest shadow pass may shadow some point of the world box, as
    // the lit programs read the map: true until a pass has marked its casters.
    bool mayShadow(const glm::vec3& low, const glm::vec3& high) const;
    // Whoever draws into the map by other ways says so: the kept depth no longer serves.
    void forgetKeptDepth() { keptValid = false; }
    bool keepsStillCasters() const { return keptValid; }

    // Hands the map on the given texture unit and the latest light-space matrix to a lit
    // program; leaves program 0 current and the map bound on that unit. The map is bound on
    // kComparedShadowMapUnit as well, with the sampler that compares and filters its depth.
    void bindShadowMap(const Shader& shader, int textureUnit);

    // The unit vector from the player towards the light.
    static glm::vec3 towardsLight() { return glm::normalize(glm::vec3(1.0f)); }

    // Makes the map anew with the given number of texels a side, when it differs from its own;
    // the next pass draws it whole.
    void resize(int texels);
    // The light follows the player in steps of this many units along each axis (0: exactly),
    // so that between steps it stands still and the still casters' depth is kept.
    void setLightStep(float units) { lightStep = units; }

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    GLuint getFramebuffer() const { return framebuffer; }
    GLuint getDepthTexture() const { return depthTexture; }
    const glm::mat4& getLightProjection() const { return lightProjection; }
    const glm::mat4& getLightSpaceMatrix() const { return lightSpaceMatrix; }

private:
    void placeLight(const glm::vec3& followed);
    void createKeptMap();
    void bindForDrawing(GLuint target) const;
    // Clears the target for the still casters, which mark their places anew.
    void startStillCasters(GLuint target);

    // A square of texels a moving caster may have drawn into: [x0, x1) x [y0, y1).
    struct TexelRect {
        int x0, y0, x1, y1;
    };
    // Where a box lies in the light's view: its square in the map's texture coordinates and
    // its nearest and farthest depths (a caster writes none nearer than its box).
    struct Footprint {
        glm::vec2 least;
        glm::vec2 most;
        float nearest;
        float farthest;
    };
    Footprint footprintOf(const glm::vec3& low, const glm::vec3& high) const;

    int width = 4096;
    int height = 4096;
    GLuint framebuffer = 0;
    GLuint depthTexture = 0;
    GLuint comparingSampler = 0;
    glm::mat4 lightProjection{1.0f};
    glm::mat4 lightSpaceMatrix{1.0f};
    float lightStep = 0.0f;
    float nearPlane = -100.0f;
    float farPlane = 200.0f;

    // The still casters' depth alone, drawn once for a light that stands still and copied back
    // where the moving casters drew; made when first needed.
    GLuint keptFramebuffer = 0;
    GLuint keptTexture = 0;
    bool keptValid = false;
    bool keeping = false; // the still casters go into the kept map this frame
    glm::mat4 previousLightSpaceMatrix{0.0f};
    std::vector<unsigned char> previousStillScene;
    std::vector<TexelRect> coveredRects;
    std::vector<Footprint> stillCasters;
    std::vector<Footprint> movingCasters;
    bool castersMarked = false;
};
