#include "render/ScenePasses.hpp"

#include "app/Camera.hpp"
#include "app/GameState.hpp"
#include "render/Frustum.hpp"
#include "render/GlState.hpp"
#include "render/LightReach.hpp"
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

// The player's F8 switch, and every quality level below full.
bool cullingOn() {
    return game.switches.frustumCulling || game.quality != QualityLevel::Full;
}

// Along the ground from the camera; a reach of 0 reaches everything.
bool beyondReach(const glm::vec3& position, float reach) {
    if (reach <= 0.0f || !game.camera) {
        return false;
    }
    const glm::vec3 offset = position - game.camera->position;
    return offset.x * offset.x + offset.z * offset.z > reach * reach;
}

bool culled(const glm::vec3& position) {
    return cullingOn() && game.frustum && !game.frustum->containsPoint(position);
}

struct Box {
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};

    void add(const Box& other) {
        low = glm::min(low, other.low);
        high = glm::max(high, other.high);
    }
};

// The box around a model's vertices where the placement puts them.
Box placedBox(const Model* model, const glm::mat4& placement) {
    Box box;
    const glm::vec3 low = model ? model->getLow() : glm::vec3(0.0f);
    const glm::vec3 high = model ? model->getHigh() : glm::vec3(0.0f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 placed(placement * glm::vec4(boxCorner(low, high, corner), 1.0f));
        box.add({placed, placed});
    }
    return box;
}

// Where the entity stands now: its draw places it the same way.
Box entityBox(Entity& entity) {
    entity.updateModelMatrix();
    return placedBox(entity.getModel(), entity.getModelMatrix());
}

Box playerBox(Player& player) {
    Box box = entityBox(player);
    box.add(entityBox(*player.getLeftHand()));
    box.add(entityBox(*player.getRightHand()));
    return box;
}

// The disc lies flat and turns about its centre.
Box platformBox(const MovingPlatform& platform) {
    const glm::vec3 reach(platform.getRadius(), 0.0f, platform.getRadius());
    return {platform.getPosition() - reach, platform.getPosition() + reach};
}

// What the game's lights can reach in one pass, and what the model and coin programs hold of it:
// between the scene walks they hold that every light may reach.
struct PassLights {
    LightReach reach;
    LightReach::Reach modelHolds;
    LightReach::Reach coinHolds;
};

// The eye lights as they point now, gathered on the stack: a frame allocates nothing.
struct EyeLights {
    std::array<const SpotLight*, LightReach::kMostCones> lights{};
    std::size_t count = 0;

    EyeLights() {
        for (const Eye* eye : game.eyes) {
            if (count == lights.size()) {
                break;
            }
            lights[count++] = &eye->getLight();
        }
    }
    SpotLightSpan span() const { return {lights.data(), count}; }
};

LightReach passReach() {
    if (!game.savings.lightReach) {
        return LightReach();
    }
    const EyeLights eyeLights;
    return LightReach(game.shadowMap, eyeLights.span());
}

// Tells the program which lights cannot reach the box (and leaves it current).
void tellReach(const Shader& shader, PassLights& lights, const Box& box) {
    if (lights.reach.isKnown()) {
        shader.use();
        LightReach::upload(shader, lights.reach.of(box.low, box.high),
                           &shader == game.shaderCoin ? lights.coinHolds : lights.modelHolds);
    }
}

unsigned int drawEntity(Entity& entity, const Shader& shader) {
    return game.switches.wireframe ? entity.drawLines(shader) : entity.draw(shader);
}

unsigned int drawVisible(Entity& entity, const Shader& shader, PassLights& lights, const Box& box) {
    if (culled(entity.getPosition())) {
        return 0;
    }
    tellReach(shader, lights, box);
    return drawEntity(entity, shader);
}

unsigned int drawVisible(Entity& entity, const Shader& shader, PassLights& lights) {
    return drawVisible(entity, shader, lights, entityBox(entity));
}

// The tree's and the eyeball's model of half the segments, or none for any other model.
Model* simplerModelOf(const Model* model) {
    if (model && model == game.modelTree) {
        return game.modelTreeHalf;
    }
    if (model && model == game.modelEyeball) {
        return game.modelEyeballHalf;
    }
    return nullptr;
}

// The trees and the eyes, from models of half the segments at the lowest quality level.
unsigned int drawVisibleSimpler(Entity& entity, const Shader& shader, PassLights& lights) {
    Model* simpler = simplerModelOf(entity.getModel());
    if (!simpler || !qualitySettings(game.quality).simplerTreesAndEyes || !game.savings.simplerTreesAndEyes) {
        return drawVisible(entity, shader, lights);
    }
    if (culled(entity.getPosition())) {
        return 0;
    }
    tellReach(shader, lights, entityBox(entity));
    return entity.drawAs(simpler, shader, game.switches.wireframe);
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

// Whatever draws next outside the scene walks tests every light again.
void forgetReach() {
    for (const Shader* shader : {game.shaderModel, game.shaderCoin, game.shaderTerrain}) {
        if (shader) {
            shader->use();
            LightReach::upload(*shader, LightReach::Reach{});
        }
    }
    glUseProgram(0);
}

void coverMoving(const Box& box) {
    if (game.shadowMap) {
        game.shadowMap->coverMoving(box.low, box.high);
    }
}

void drawMovingEntity(Entity& entity, const Shader& depth) {
    entity.draw(depth);
    coverMoving(placedBox(entity.getModel(), entity.getModelMatrix()));
}

// Only the faces turned away from the light reach the map (the pass culls the others), and a
// chunk has such faces only where it is steeper than the light is low.
bool mayCastShadow(const Terrain::Chunk& chunk) {
    const glm::vec3 towardsLight = ShadowMap::towardsLight();
    const float lowness = glm::length(glm::vec2(towardsLight.x, towardsLight.z)) / glm::length(towardsLight);
    return chunk.steepestNormalY <= lowness + 0.01f;
}

template <typename T> void appendBytes(std::vector<unsigned char>& bytes, const T& value) {
    const auto* first = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), first, first + sizeof value);
}

} // namespace

unsigned int drawScene(const ViewVolume& volume, SceneDetail detail) {
    game.statistics.objectsDrawn = 0;
    unsigned int triangles = 0;
    const Shader& model = *game.shaderModel;
    PassLights lights{passReach(), {}, {}};

    for (Entity* tree : game.trees) {
        triangles += drawVisibleSimpler(*tree, model, lights);
    }
    if (game.player) {
        triangles += drawVisible(*game.player, model, lights, playerBox(*game.player));
    }
    if (game.terrain) {
        const unsigned int submitted = game.switches.wireframe ? game.terrain->drawLines(volume, lights.reach)
                                                               : game.terrain->draw(volume, lights.reach);
        // The chunks a pass cannot see change nothing on the screen: only with culling on does
        // the counter show that they were left out.
        triangles += cullingOn() ? submitted : game.terrain->triangleCount();
        restoreModelShadowMap();
    }
    if (game.skybox) {
        triangles += game.switches.wireframe ? game.skybox->drawLines() : game.skybox->draw();
    }
    if (game.boat && game.round.coinsCollected == kCoinGoal) {
        triangles += drawVisible(*game.boat, model, lights);
    }
    for (MovingPlatform* platform : platforms()) {
        if (platform && !culled(platform->getPosition())) {
            tellReach(model, lights, platformBox(*platform));
            triangles += game.switches.wireframe ? platform->drawLines(model) : platform->draw(model);
        }
        if (platform) {
            triangles += game.switches.wireframe ? platform->drawWaitingPlaceLines(model)
                                                 : platform->drawWaitingPlaces(model);
        }
    }
    if (detail == SceneDetail::WithoutSmallModels) {
        forgetReach();
        return triangles;
    }
    for (Entity* coin : game.coins) {
        triangles += drawVisible(*coin, *game.shaderCoin, lights);
    }
    for (Eye* eye : game.eyes) {
        triangles += drawVisibleSimpler(*eye, model, lights);
    }
    const float grassReach = qualitySettings(game.quality).grassReach;
    for (Entity* patch : game.grass) {
        const bool outside = cullingOn() && game.frustum &&
                             game.frustum->containsSphere(patch->getPosition(), kGrassCullingRadius) == 0;
        if (!outside && !beyondReach(patch->getPosition(), grassReach)) {
            tellReach(model, lights, entityBox(*patch));
            triangles += drawEntity(*patch, model);
        }
    }
    forgetReach();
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
        for (const Terrain::Chunk& chunk : game.terrain->getChunks()) {
            if (game.shadowMap && mayCastShadow(chunk)) {
                game.shadowMap->coverStill(chunk.low, chunk.high);
            }
        }
    }
    for (Entity* tree : game.trees) {
        tree->draw(depth);
        if (game.shadowMap) {
            const Box box = placedBox(tree->getModel(), tree->getModelMatrix());
            game.shadowMap->coverStill(box.low, box.high);
        }
    }
}

void drawMovingShadowCasters(const ViewVolume&) {
    const Shader& depth = *game.shaderDepth;
    if (game.player) {
        game.player->draw(depth);
        coverMoving(playerBox(*game.player));
    }
    if (game.boat && game.round.coinsCollected == kCoinGoal) {
        drawMovingEntity(*game.boat, depth);
    }
    for (MovingPlatform* platform : platforms()) {
        if (platform) {
            platform->draw(depth);
            coverMoving(platformBox(*platform));
        }
    }
    for (Entity* coin : game.coins) {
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
    appendBytes(description, game.switches.textureLinear);
    appendBytes(description, game.switches.mipmapMode);
    for (const Entity* tree : game.trees) {
        appendBytes(description, tree->getModel());
        appendBytes(description, tree->getPosition());
        appendBytes(description, tree->getRotation());
        appendBytes(description, tree->getScale());
    }
}
