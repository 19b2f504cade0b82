#include "render/FramePasses.hpp"

#include "app/Camera.hpp"
#include "app/FrameProfile.hpp"
#include "app/GameState.hpp"
#include "render/GlState.hpp"
#include "render/ScenePasses.hpp"
#include "render/ScreenTarget.hpp"
#include "render/Shader.hpp"
#include "render/ShadowMap.hpp"
#include "render/Terrain.hpp"
#include "render/ViewVolume.hpp"
#include "render/Water.hpp"
#include "render/WaterFrameBuffers.hpp"
#include "world/Player.hpp"

#include <GL/glew.h>

#include <vector>

namespace {

void clearScreen() {
    glClearColor(0.41f, 0.2f, 0.42f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// At the scaled levels the stretched scene covers every pixel of the window, so the window's
// colour need not be cleared.
bool windowCoveredByStretch() {
    return game.savings.noWindowColourClear && game.screenTarget && game.screenTarget->isScaled();
}

// The window before anything is drawn on it; the texts still need its depth cleared.
void clearWindow() {
    if (windowCoveredByStretch()) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        clearScreen();
    }
}

// Whether the level asks for one of low's steps and its saving is on.
bool lowStepTaken(bool QualitySettings::*step, bool FrameSavings::*saving) {
    return qualitySettings(game.quality).*step && game.savings.*saving;
}

// The view of every program that draws the scene; the sea's own program takes the screen's
// view in the screen pass.
void uploadSceneView(const Camera& camera) {
    for (const Shader* shader : {game.shaderModel, game.shaderCoin, game.shaderTerrain, game.shaderCubemap}) {
        camera.uploadView(*shader);
    }
}

// Leaves the terrain program current.
void setWaterClipPlane(const glm::vec4& plane) {
    for (const Shader* shader : {game.shaderModel, game.shaderCoin, game.shaderTerrain}) {
        setVec4Uniform(*shader, "waterClipPlane", plane.x, plane.y, plane.z, plane.w);
    }
}

// What the camera sees as it stands now, above or below the pass's water clip plane.
ViewVolume cameraVolume(const Camera& camera, const glm::vec4& clipPlane) {
    ViewVolume volume(Camera::projectionMatrix() * camera.viewMatrix());
    volume.clipBy(clipPlane);
    return volume;
}

// Far above anything on the island: the screen pass clips nothing.
const glm::vec4 kOpenClipPlane(0.0f, 1.0f, 0.0f, 10000.0f);

// Water this deep is opaque (it fades in over its first 0.7 units), whatever the view.
constexpr float kHiddenDepth = 2.0f;

float waterHeight() {
    return game.water->getHeight();
}

void returnToScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
    glViewport(0, 0, game.screenWidth, game.screenHeight);
}

// Everything besides the light that decides the still casters' depth, kept between frames so
// that describing it allocates nothing.
std::vector<unsigned char> stillShadowScene;

void drawShadowMap() {
    ShadowMap& map = *game.shadowMap;
    describeStillShadowCasters(stillShadowScene);
    // The light follows the crate; without one it looks at the origin.
    const glm::vec3 crate = game.player ? game.player->getPosition() : glm::vec3(0.0f);
    const bool drawStill = map.beginKeptShadowPass(crate, stillShadowScene);
    const ViewVolume light(map.getLightSpaceMatrix());
    if (drawStill) {
        drawStillShadowCasters(light);
    }
    map.beginMovingCasters();
    drawMovingShadowCasters(light);
}

// Culling front faces keeps the lit faces of closed objects out of the map, so they never
// shadow themselves.
void drawShadowPass() {
    game.waterFrameBuffers->unbindCurrentFrameBuffer();
    glCullFace(GL_FRONT);
    drawShadowMap();
    returnToScreen();
    // Nothing has been drawn on the window in this frame: the passes before drew into their own
    // targets. It is cleared once, here.
    clearWindow();
    glCullFace(GL_BACK);
}

void bindShadowUniforms() {
    game.shadowMap->bindShadowMap(*game.shaderModel, kModelShadowMapUnit);
    game.shadowMap->bindShadowMap(*game.shaderTerrain, kTerrainShadowMapUnit);
}

// How the lit programs read the moon's shadow and the ground's textures at this level.
void uploadLowReads() {
    const int compared =
        lowStepTaken(&QualitySettings::comparedShadowRead, &FrameSavings::comparedShadowRead);
    for (const Shader* shader : {game.shaderModel, game.shaderTerrain}) {
        shader->use();
        glUniform1i(shader->location("moonShadowCompared"), compared);
    }
    const Shader& terrain = *game.shaderTerrain;
    terrain.use();
    glUniform1i(terrain.location("groundFineReadsOnly"),
                lowStepTaken(&QualitySettings::fineGroundReads, &FrameSavings::fineGroundReads));
    if (game.terrain) {
        const auto& means = game.terrain->getMeanColours();
        glUniform3fv(terrain.location("groundMeanColours"), static_cast<GLsizei>(means.size()), &means[0][0]);
    }
    glUseProgram(0);
}

// The sea's targets, drawn every other frame at low: a render cache of the frame, which the
// game's state knows nothing of. They are drawn whenever they were made anew.
struct SeaTargetsCache {
    bool drawnLastFrame = false;
    unsigned int targetsMade = 0;

    bool due() {
        const unsigned int made = game.waterFrameBuffers->getMade();
        const bool skip =
            lowStepTaken(&QualitySettings::seaEveryOtherFrame, &FrameSavings::seaEveryOtherFrame) &&
            made == targetsMade && drawnLastFrame;
        drawnLastFrame = !skip;
        targetsMade = made;
        return !skip;
    }
};

SeaTargetsCache seaTargets;

} // namespace

Camera mirroredCamera(const Camera& camera, float waterHeight) {
    Camera mirrored = camera;
    mirrored.pitch = -camera.pitch;
    mirrored.position.y -= 2.0f * (camera.position.y - waterHeight);
    mirrored.updateVectors();
    return mirrored;
}

namespace {

// The quality level may draw the ground from every other vertex in the sea's targets and on
// the screen; the shadow map always takes the whole grid, which the ground's own shadows need.
void useCoarseGround(bool coarse) {
    if (game.terrain) {
        game.terrain->setCoarse(coarse);
    }
}

SceneDetail seaTargetDetail() {
    return qualitySettings(game.quality).seaWithoutSmallModels ? SceneDetail::WithoutSmallModels
                                                               : SceneDetail::Everything;
}

} // namespace

void renderReflectionPass() {
    const float h = waterHeight();
    useCoarseGround(qualitySettings(game.quality).coarseGroundInSea);
    game.waterFrameBuffers->bindReflectionFrameBuffer();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Only what stands above the surface is mirrored in it.
    const glm::vec4 abovePlane(0.0f, 1.0f, 0.0f, -h);
    setWaterClipPlane(abovePlane);
    const Camera mirrored = mirroredCamera(*game.camera, h);
    uploadSceneView(mirrored);
    drawScene(cameraVolume(mirrored, abovePlane), seaTargetDetail());
    game.waterFrameBuffers->unbindCurrentFrameBuffer();
    useCoarseGround(false);
}

void renderRefractionPass() {
    const float h = waterHeight();
    useCoarseGround(qualitySettings(game.quality).coarseGroundInSea);
    game.waterFrameBuffers->bindRefractionFrameBuffer();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Only what lies below the surface shows through it; the small margin closes the seam
    // along the shore.
    const glm::vec4 belowPlane(0.0f, -1.0f, 0.0f, h + 0.05f);
    setWaterClipPlane(belowPlane);
    uploadSceneView(*game.camera);
    drawScene(cameraVolume(*game.camera, belowPlane), seaTargetDetail());
    game.waterFrameBuffers->unbindCurrentFrameBuffer();
    useCoarseGround(false);
}

void releaseWaterClipPlane() {
    setWaterClipPlane(kOpenClipPlane);
}

unsigned int drawScreenPass() {
    const ScreenTarget* target = game.screenTarget;
    if (target && target->isScaled()) {
        target->bind();
        clearScreen();
    }
    const QualitySettings quality = qualitySettings(game.quality);
    uploadSceneView(*game.camera);
    game.camera->uploadView(*game.shaderWater);
    useCoarseGround(quality.coarseGroundOnScreen);
    // The sea hides the deep ground from the camera (its refraction shows it): the lower levels
    // leave it out on the screen. The programs clip nothing.
    const glm::vec4 aboveTheDeep(0.0f, 1.0f, 0.0f, kHiddenDepth - waterHeight());
    unsigned int triangles =
        drawScene(cameraVolume(*game.camera, quality.deepGroundOffScreen ? aboveTheDeep : kOpenClipPlane));
    useCoarseGround(false);
    triangles += game.switches.wireframe ? game.water->drawLines() : game.water->draw();
    if (target) {
        target->present();
    }
    return triangles;
}

unsigned int drawScenePasses() {
    uploadLowReads();
    if (seaTargets.due()) {
        measurePass(FramePass::Reflection, renderReflectionPass);
        measurePass(FramePass::Refraction, renderRefractionPass);
    }
    releaseWaterClipPlane();
    measurePass(FramePass::Shadow, drawShadowPass);
    bindShadowUniforms();
    return measurePass(FramePass::Screen, drawScreenPass);
}
