#include "render/ShadowMap.hpp"

#include "app/GameState.hpp"
#include "render/Shader.hpp"
#include "world/Player.hpp"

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
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &depthTexture);
    glDeleteFramebuffers(1, &keptFramebuffer);
    glDeleteTextures(1, &keptTexture);
}

void ShadowMap::beginShadowPass() {
    keptValid = false; // the map is cleared and drawn whole
    placeLight();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::placeLight() {
    const glm::vec3 target = game.player ? game.player->getPosition() : glm::vec3(0.0f);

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

bool ShadowMap::beginKeptShadowPass(const std::vector<unsigned char>& stillScene) {
    placeLight();
    // Bit for bit: a light that moved by the least amount draws other depths.
    const bool lightStill =
        std::memcmp(&lightSpaceMatrix, &previousLightSpaceMatrix, sizeof lightSpaceMatrix) == 0 &&
        stillScene == previousStillScene;
    previousLightSpaceMatrix = lightSpaceMatrix;
    previousStillScene = stillScene;
    keeping = false;
    if (!game.savings.keptShadow || !lightStill) {
        // While the light moves, the map is drawn whole, as it would be without keeping.
        keptValid = false;
        coveredRects.clear();
        bindForDrawing(framebuffer);
        glClear(GL_DEPTH_BUFFER_BIT);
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
    coveredRects.clear();
    bindForDrawing(keptFramebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
    return true;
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

void ShadowMap::coverMoving(const glm::vec3& low, const glm::vec3& high) {
    glm::vec2 least(std::numeric_limits<float>::max());
    glm::vec2 most(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                              (corner & 4) ? high.z : low.z);
        const glm::vec4 clip = lightSpaceMatrix * glm::vec4(point, 1.0f);
        const glm::vec2 texel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(width, height);
        least = glm::min(least, texel);
        most = glm::max(most, texel);
    }
    const float wide = static_cast<float>(std::max(width, height));
    least = glm::clamp(least, glm::vec2(-1.0f), glm::vec2(wide + 1.0f));
    most = glm::clamp(most, glm::vec2(-1.0f), glm::vec2(wide + 1.0f));
    TexelRect rect{std::max(static_cast<int>(std::floor(least.x)) - kCoverMargin, 0),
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
    glUseProgram(0);
}
