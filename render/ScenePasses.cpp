#include "render/ScenePasses.hpp"

#include "app/GameState.hpp"
#include "render/Frustum.hpp"
#include "render/GlState.hpp"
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

} // namespace

unsigned int drawScene() {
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
        triangles += game.wireframe ? game.terrain->drawLines() : game.terrain->draw(*game.shaderTerrain);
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
        if (platform) {
            triangles +=
                game.wireframe ? platform->drawWaitingPlaceLines(model) : platform->drawWaitingPlaces(model);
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

void drawShadowCasters() {
    const Shader& depth = *game.shaderDepth;
    if (game.player) {
        game.player->draw(depth);
    }
    if (game.terrain) {
        game.terrain->draw(depth);
    }
    if (game.boat && game.coinsCollected == kCoinGoal) {
        game.boat->draw(depth);
    }
    for (MovingPlatform* platform : platforms()) {
        if (platform) {
            platform->draw(depth);
        }
    }
    for (Entity* coin : game.coins) {
        coin->rotate({0.0f, 190.0f, 0.0f}, game.deltaTime);
        coin->draw(depth);
    }
    for (Entity* tree : game.trees) {
        tree->draw(depth);
    }
    for (Eye* eye : game.eyes) {
        eye->draw(depth);
    }
}
