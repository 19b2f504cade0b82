#include "render/ShadowMap.hpp"

#include "app/GameState.hpp"
#include "render/Shader.hpp"
#include "world/Player.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <iostream>

namespace {

// The light stands 40 units from the player along the diagonal (1, 1, 1).
constexpr float kLightOffset = 40.0f / 1.7320508f;
// Half the side of the square the map covers.
constexpr float kHalfExtent = 100.0f;
constexpr float kSlopeOffset = 2.5f;

void uploadLightSpaceMatrix(const Shader& shader, const glm::mat4& matrix) {
    glUniformMatrix4fv(glGetUniformLocation(shader.program, "lightSpaceMatrix"), 1, GL_FALSE,
                       glm::value_ptr(matrix));
}

} // namespace

ShadowMap::ShadowMap() {
    glGenFramebuffers(1, &framebuffer);

    glGenTextures(1, &depthTexture);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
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

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::cout << "ERROR: Framebuffer is not ok, denn  = " << status << std::endl;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &depthTexture);
}

void ShadowMap::beginShadowPass() {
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
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::bindShadowMap(const Shader& shader, int textureUnit) {
    shader.use();
    uploadLightSpaceMatrix(shader, lightSpaceMatrix);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(textureUnit));
    glUniform1i(glGetUniformLocation(shader.program, "shadowMap"), textureUnit);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glUseProgram(0);
}
