#include "render/ScenePasses.hpp"

#include "app/GameState.hpp"
#include "render/Frustum.hpp"
#include "render/GlState.hpp"
#include "render/Model.hpp"
#include "render/Shader.hpp"
#include "render/ShadowMap.hpp"
#include "render/Skybox.hpp"
#include "render/Terrain.hpp"
#include "world/Entity.hpp"
#include "world/Eye.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include <GL/glew.h>

#include <array>
#include <limits>

namespace {

constexpr float kGrassCullingRadius = 500.0f;
constexpr int kCoinGoal = 10;

bool culled(const glm::vec3& position) {
    return game.frustumCulling && game.frustum && !game.frustum->containsPoint(position);
}

unsigned int drawEntity(Entity& entity, const Shader& shader) {
    return game.wireframe ? entity.drawLines(shader) : entity.draw(shader);
}

unsigned int drawVisible(Entity& entity, const Shader& shader) {
    return culled(entity.getPosition()) ? 0 : drawEntity(entity, shader);
}

std::array<MovingPlatform*, 3> platforms() {
    return {game.platformFerry, game.platformLift, game.platformSlide};
}

// The terrain's own textures take units 0 to 4 and leave them empty; the entities drawn after it
// still read their shadows from the model program's unit.
void restoreModelShadowMap() {
    if (game.shadowMap) {
        bindTextureUnit(kModelShadowMapUnit, game.shadowMap->getDepthTexture());
        glActiveTexture(GL_TEXTURE0);
    }
}

// The box around everything an entity drew, from its model's box and its latest placement.
void coverEntity(const Entity& entity) {
    const Model* model = entity.getModel();
    if (!model || !game.shadowMap) {
        return;
    }
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point((corner & 1) ? model->getHigh().x : model->getLow().x,
                              (corner & 2) ? model->getHigh().y : model->getLow().y,
                              (corner & 4) ? model->getHigh().z : model->getLow().z);
        const glm::vec3 placed(entity.getModelMatrix() * glm::vec4(point, 1.0f));
        low = glm::min(low, placed);
        high = glm::max(high, placed);
    }
    game.shadowMap->coverMoving(low, high);
}

void drawMovingEntity(Entity& entity, const Shader& depth) {
    entity.draw(depth);
    coverEntity(entity);
}

template <typename T> void appendBytes(std::vector<unsigned char>& bytes, const T& value) {
    const auto* first = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), first, first + sizeof value);
}

} // namespace

unsigned int drawScene(const ViewVolume& volume) {
    game.objectsDrawn = 0;
    unsigned int triangles = 0;
    const Shader& model = *game.shaderModel;

    for (Entity* tree : game.trees) {
        triangles += drawVisible(*tree, model);
    }
    if (game.player) {
        triangles += drawVisible(*game.player, model);
    }
    if (game.terrain) {
        const unsigned int submitted = game.wireframe ? game.terrain->drawLines(volume)
                                                      : game.terrain->draw(*game.shaderTerrain, volume);
        // The chunks a pass cannot see change nothing on the screen: only with culling on does
        // the counter show that they were left out.
        triangles += game.frustumCulling ? submitted : game.terrain->triangleCount();
        restoreModelShadowMap();
    }
    if (game.skybox) {
        triangles += game.wireframe ? game.skybox->drawLines() : game.skybox->draw();
    }
    if (game.boat && game.coinsCollected == kCoinGoal) {
        triangles += drawVisible(*game.boat, model);
    }
    for (MovingPlatform* platform : platforms()) {
        if (platform && !culled(platform->getPosition())) {
            triangles += game.wireframe ? platform->drawLines(model) : platform->draw(model);
        }
    }
    for (Entity* coin : game.coins) {
        triangles += drawVisible(*coin, *game.shaderCoin);
    }
    for (Eye* eye : game.eyes) {
        triangles += drawVisible(*eye, model);
    }
    for (Entity* patch : game.grass) {
        const bool outside = game.frustumCulling && game.frustum &&
                             game.frustum->containsSphere(patch->getPosition(), kGrassCullingRadius) == 0;
        if (!outside) {
            triangles += drawEntity(*patch, model);
        }
    }
    return triangles;
}

// Each caster writes the nearest depth it has at every texel it covers, so the order of the
// two halves leaves the map the same.
void drawShadowCasters(const ViewVolume& volume) {
    drawStillShadowCasters(volume);
    drawMovingShadowCasters(volume);
}

void drawStillShadowCasters(const ViewVolume& volume) {
    const Shader& depth = *game.shaderDepth;
    if (game.terrain) {
        game.terrain->draw(depth, volume);
    }
    for (Entity* tree : game.trees) {
        tree->draw(depth);
    }
}

void drawMovingShadowCasters(const ViewVolume&) {
    const Shader& depth = *game.shaderDepth;
    if (game.player) {
        game.player->draw(depth);
        coverEntity(*game.player);
        coverEntity(*game.player->getLeftHand());
        coverEntity(*game.player->getRightHand());
    }
    if (game.boat && game.coinsCollected == kCoinGoal) {
        drawMovingEntity(*game.boat, depth);
    }
    for (MovingPlatform* platform : platforms()) {
        if (platform) {
            platform->draw(depth);
            if (game.shadowMap) {
                const glm::vec3 reach(platform->getRadius(), 0.0f, platform->getRadius());
                game.shadowMap->coverMoving(platform->getPosition() - reach, platform->getPosition() + reach);
            }
        }
    }
    for (Entity* coin : game.coins) {
        coin->rotate({0.0f, 190.0f, 0.0f}, game.deltaTime);
        drawMovingEntity(*coin, depth);
    }
    for (Eye* eye : game.eyes) {
        drawMovingEntity(*eye, depth);
    }
}

void describeStillShadowCasters(std::vector<unsigned char>& description) {
    description.clear();
    appendBytes(description, game.terrain);
    // The leaves' cut-out shapes follow the texture filters.
    appendBytes(description, game.textureLinear);
    appendBytes(description, game.mipmapMode);
    for (const Entity* tree : game.trees) {
        appendBytes(description, tree->getModel());
        appendBytes(description, tree->getPosition());
        appendBytes(description, tree->getRotation());
        appendBytes(description, tree->getScale());
    }
}
