#include "render/ShadowMap.hpp"

#include "app/GameState.hpp"
#include "render/GlState.hpp"
#include "render/Shader.hpp"
#include "render/ViewVolume.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>

namespace {

// The light stands 40 units from the player along the diagonal (1, 1, 1).
constexpr float kLightOffset = 40.0f / 1.7320508f;
// Half the side of the square the map covers.
constexpr float kHalfExtent = 100.0f;
constexpr float kSlopeOffset = 2.5f;

// Texels added around a moving caster's place in the map, for the rounding of its corners.
constexpr int kCoverMargin = 2;
// How far from its own place, in texels, a pixel's shadow taps may read the map (the taps'
// spread of three texels, the texel they fall into and the rounding of both), and a margin in
// depth for the rounding of the light-space depths.
constexpr float kTapReach = 8.0f;
constexpr float kDepthMargin = 1e-4f;

void uploadLightSpaceMatrix(const Shader& shader, const glm::mat4& matrix) {
    glUniformMatrix4fv(shader.location("lightSpaceMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
}

void createDepthTexture(GLuint& texture, int width, int height) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Lookups outside the map read the farthest depth: no shadow there.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const GLfloat farthest[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GLenum attachDepthTexture(GLuint framebuffer, GLuint texture) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return status;
}

} // namespace

ShadowMap::ShadowMap() {
    glGenFramebuffers(1, &framebuffer);
    createDepthTexture(depthTexture, width, height);
    const GLenum status = attachDepthTexture(framebuffer, depthTexture);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::cout << "ERROR: Framebuffer is not ok, denn  = " << status << std::endl;
    }
    // Each read compares the four nearest texels with the fragment's depth and blends the
    // answers, which keeps a shadow's edge smooth from a single read. Outside the map nothing
    // is shadowed.
    glGenSamplers(1, &comparingSampler);
    glSamplerParameteri(comparingSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(comparingSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(comparingSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glSamplerParameteri(comparingSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const GLfloat farthest[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glSamplerParameterfv(comparingSampler, GL_TEXTURE_BORDER_COLOR, farthest);
    glSamplerParameteri(comparingSampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glSamplerParameteri(comparingSampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &depthTexture);
    glDeleteFramebuffers(1, &keptFramebuffer);
    glDeleteTextures(1, &keptTexture);
    glDeleteSamplers(1, &comparingSampler);
}

void ShadowMap::resize(int texels) {
    if (texels == width && texels == height) {
        return;
    }
    glDeleteTextures(1, &depthTexture);
    glDeleteFramebuffers(1, &keptFramebuffer);
    glDeleteTextures(1, &keptTexture);
    keptFramebuffer = 0;
    keptTexture = 0;
    keptValid = false;
    previousStillScene.clear();
    previousLightSpaceMatrix = glm::mat4(0.0f);
    castersMarked = false;
    width = texels;
    height = texels;
    createDepthTexture(depthTexture, width, height);
    const GLenum status = attachDepthTexture(framebuffer, depthTexture);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::cout << "ERROR: Framebuffer is not ok, denn  = " << status << std::endl;
    }
}

void ShadowMap::beginShadowPass(const glm::vec3& followed) {
    keptValid = false; // the map is cleared and drawn whole
    stillCasters.clear();
    movingCasters.clear();
    castersMarked = true;
    placeLight(followed);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::placeLight(const glm::vec3& followed) {
    glm::vec3 target = followed;
    if (lightStep > 0.0f) {
        target = glm::round(target / lightStep) * lightStep;
    }

    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kSlopeOffset, 0.0f);

    const glm::vec3 lightPosition = target + kLightOffset * glm::vec3(1.0f);
    const glm::mat4 lightView = glm::lookAt(lightPosition, target, glm::vec3(0.0f, 1.0f, 0.0f));
    lightProjection = glm::ortho(-kHalfExtent, kHalfExtent, -kHalfExtent, kHalfExtent, nearPlane, farPlane);
    lightSpaceMatrix = lightProjection * lightView;

    game.shaderDepth->use();
    uploadLightSpaceMatrix(*game.shaderDepth, lightSpaceMatrix);

    glViewport(0, 0, width, height);
}

void ShadowMap::createKeptMap() {
    glGenFramebuffers(1, &keptFramebuffer);
    createDepthTexture(keptTexture, width, height);
    const GLenum status = attachDepthTexture(keptFramebuffer, keptTexture);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::cout << "ERROR: Framebuffer is not ok, denn  = " << status << std::endl;
    }
}

void ShadowMap::bindForDrawing(GLuint target) const {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
}

bool ShadowMap::beginKeptShadowPass(const glm::vec3& followed, const std::vector<unsigned char>& stillScene) {
    placeLight(followed);
    // Bit for bit: a light that moved by the least amount draws other depths.
    const bool lightStill =
        std::memcmp(&lightSpaceMatrix, &previousLightSpaceMatrix, sizeof lightSpaceMatrix) == 0 &&
        stillScene == previousStillScene;
    previousLightSpaceMatrix = lightSpaceMatrix;
    previousStillScene = stillScene;
    keeping = false;
    castersMarked = true;
    movingCasters.clear();
    if (!game.savings.keptShadow || !lightStill) {
        // While the light moves, the map is drawn whole, as it would be without keeping.
        keptValid = false;
        startStillCasters(framebuffer);
        return true;
    }
    if (keptValid) {
        // Only where the moving casters drew last frame does the map differ from the kept one.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        for (const TexelRect& rect : coveredRects) {
            glBlitFramebuffer(rect.x0, rect.y0, rect.x1, rect.y1, rect.x0, rect.y0, rect.x1, rect.y1,
                              GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        }
        coveredRects.clear();
        bindForDrawing(framebuffer);
        return false;
    }
    // The light stood still for a second frame: from now on the still casters are kept.
    if (keptFramebuffer == 0) {
        createKeptMap();
    }
    keeping = true;
    startStillCasters(keptFramebuffer);
    return true;
}

void ShadowMap::startStillCasters(GLuint target) {
    coveredRects.clear();
    stillCasters.clear();
    bindForDrawing(target);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::beginMovingCasters() {
    if (keeping) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        keeping = false;
        keptValid = true;
    }
    bindForDrawing(framebuffer);
}

ShadowMap::Footprint ShadowMap::footprintOf(const glm::vec3& low, const glm::vec3& high) const {
    Footprint footprint{glm::vec2(std::numeric_limits<float>::max()),
                        glm::vec2(std::numeric_limits<float>::lowest()), std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::lowest()};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 clip = lightSpaceMatrix * glm::vec4(boxCorner(low, high, corner), 1.0f);
        const glm::vec3 mapped = glm::vec3(clip) / clip.w * 0.5f + 0.5f;
        footprint.least = glm::min(footprint.least, glm::vec2(mapped));
        footprint.most = glm::max(footprint.most, glm::vec2(mapped));
        footprint.nearest = std::min(footprint.nearest, mapped.z);
        footprint.farthest = std::max(footprint.farthest, mapped.z);
    }
    return footprint;
}

void ShadowMap::coverStill(const glm::vec3& low, const glm::vec3& high) {
    stillCasters.push_back(footprintOf(low, high));
}

// A pixel reads the map a few texels around its own place (the soft edge's taps) and is
// shadowed only by a texel nearer to the light than itself; the polygon offset only pushes the
// casters' depths away from the light.
bool ShadowMap::mayShadow(const glm::vec3& low, const glm::vec3& high) const {
    if (!castersMarked) {
        return true;
    }
    const Footprint receiver = footprintOf(low, high);
    const glm::vec2 reach = glm::vec2(kTapReach) / glm::vec2(width, height);
    for (const std::vector<Footprint>* casters : {&stillCasters, &movingCasters}) {
        for (const Footprint& caster : *casters) {
            const bool overlaps =
                caster.least.x <= receiver.most.x + reach.x && receiver.least.x - reach.x <= caster.most.x &&
                caster.least.y <= receiver.most.y + reach.y && receiver.least.y - reach.y <= caster.most.y;
            if (overlaps && caster.nearest < receiver.farthest + kDepthMargin) {
                return true;
            }
        }
    }
    return false;
}

void ShadowMap::coverMoving(const glm::vec3& low, const glm::vec3& high) {
    const Footprint footprint = footprintOf(low, high);
    movingCasters.push_back(footprint);
    const glm::vec2 size(width, height);
    const glm::vec2 least = glm::clamp(footprint.least * size, glm::vec2(-1.0f), size + 1.0f);
    const glm::vec2 most = glm::clamp(footprint.most * size, glm::vec2(-1.0f), size + 1.0f);
    const TexelRect rect{std::max(static_cast<int>(std::floor(least.x)) - kCoverMargin, 0),
                         std::max(static_cast<int>(std::floor(least.y)) - kCoverMargin, 0),
                         std::min(static_cast<int>(std::ceil(most.x)) + kCoverMargin, width),
                         std::min(static_cast<int>(std::ceil(most.y)) + kCoverMargin, height)};
    if (rect.x0 < rect.x1 && rect.y0 < rect.y1) {
        coveredRects.push_back(rect);
    }
}

void ShadowMap::bindShadowMap(const Shader& shader, int textureUnit) {
    shader.use();
    uploadLightSpaceMatrix(shader, lightSpaceMatrix);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(textureUnit));
    glUniform1i(shader.location("shadowMap"), textureUnit);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(kComparedShadowMapUnit));
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glBindSampler(static_cast<GLuint>(kComparedShadowMapUnit), comparingSampler);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(textureUnit));
    glUseProgram(0);
}
