#include "render/ScenePasses.hpp"

#include "app/GameState.hpp"
#include "render/Frustum.hpp"
#include "render/Shader.hpp"
#include "render/Skybox.hpp"
#include "render/Terrain.hpp"
#include "world/Entity.hpp"
#include "world/Player.hpp"

namespace {

constexpr float kGrassCullingRadius = 500.0f;
constexpr int kCoinGoal = 10;

bool culled(const Entity& entity) {
    return game.frustumCulling && game.frustum && !game.frustum->containsPoint(entity.getPosition());
}

unsigned int drawEntity(Entity& entity, const Shader& shader) {
    return game.wireframe ? entity.drawLines(shader) : entity.draw(shader);
}

unsigned int drawVisible(Entity& entity, const Shader& shader) {
    return culled(entity) ? 0 : drawEntity(entity, shader);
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
    }
    if (game.skybox) {
        triangles += game.wireframe ? game.skybox->drawLines() : game.skybox->draw();
    }
    if (game.boat && game.coinsCollected == kCoinGoal) {
        triangles += drawVisible(*game.boat, model);
    }
    for (Entity* coin : game.coins) {
        triangles += drawVisible(*coin, *game.shaderCoin);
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
    for (Entity* coin : game.coins) {
        coin->rotate({0.0f, 190.0f, 0.0f}, game.deltaTime);
        coin->draw(depth);
    }
    for (Entity* tree : game.trees) {
        tree->draw(depth);
    }
}
