/*
 * Redraws the game's scene with four small shader programs so that each pass can be measured apart
 * from the game's own shading. The constructor compiles the programs, reads the projection the
 * game already set, and uploads the terrain, a platform disc, a sea quad and a sky array; the
 * destructor frees them. run draws the reflection, refraction, shadow and screen passes in that
 * order, each inside measurePass, then swaps the window's buffers. The screen pass samples the
 * reflection target drawn earlier in the same run, so the pass order must be kept. The draw
 * helpers share GL state: the culling flag, the bound program and texture unit 0.
 */
#include "ReferenceFrame.hpp"

#include "app/Camera.hpp"
#include "app/Frame.hpp"
#include "app/FrameProfile.hpp"
#include "app/GameState.hpp"
#include "app/Window.hpp"
#include "render/FramePasses.hpp"
#include "render/Model.hpp"
#include "render/Shader.hpp"
#include "render/ShadowMap.hpp"
#include "render/Skybox.hpp"
#include "render/Terrain.hpp"
#include "render/Water.hpp"
#include "render/WaterFrameBuffers.hpp"
#include "world/Entity.hpp"
#include "world/Eye.hpp"
#include "world/MovingPlatform.hpp"
#include "world/Player.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstdio>

namespace {

// Each scene fragment is just its texture. The clip distance is the signed distance of the world
// point to clipPlane, so with plane (0,1,0,-h) a point at y = h - 0.5 gets -0.5 and falls on the
// clipped side.
constexpr const char* sceneVertex = R"(#version 330 core
layout (location = 0) in vec3 aPos;
layout (location = 2) in vec2 aTexCoords;
out vec2 uv;
uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform vec4 clipPlane;
void main()
{
    vec4 world = model * vec4(aPos, 1.0);
    gl_ClipDistance[0] = dot(world, clipPlane);
    uv = aTexCoords;
    gl_Position = projection * view * world;
}
)";

constexpr const char* sceneFragment = R"(#version 330 core
in vec2 uv;
out vec4 colour;
uniform sampler2D image;
void main()
{
    colour = texture(image, uv);
}
)";

// The light-space matrix goes into view, and there is no projection uniform. locate therefore gets
// -1 for projection and clipPlane, and GL ignores uniform calls at location -1.
constexpr const char* depthVertex = R"(#version 330 core
layout (location = 0) in vec3 aPos;
uniform mat4 model;
uniform mat4 view;
void main()
{
    gl_ClipDistance[0] = 1.0;
    gl_Position = view * model * vec4(aPos, 1.0);
}
)";

constexpr const char* depthFragment = R"(#version 330 core
void main()
{
}
)";

// mat4(mat3(view)) drops the translation so the cube stays centred on the eye, and .xyww makes
// depth w/w = 1, the far plane.
constexpr const char* skyVertex = R"(#version 330 core
layout (location = 0) in vec3 aPos;
out vec3 direction;
uniform mat4 view;
uniform mat4 projection;
void main()
{
    direction = aPos;
    gl_ClipDistance[0] = 1.0;
    gl_Position = (projection * mat4(mat3(view)) * vec4(aPos, 1.0)).xyww;
}
)";

constexpr const char* skyFragment = R"(#version 330 core
in vec3 direction;
out vec4 colour;
uniform samplerCube sky;
void main()
{
    colour = texture(sky, direction);
}
)";

constexpr const char* seaVertex = R"(#version 330 core
layout (location = 0) in vec3 aPos;
uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
void main()
{
    gl_ClipDistance[0] = 1.0;
    gl_Position = projection * view * model * vec4(aPos, 1.0);
}
)";

// Reads the reflection texel at the fragment's own window coordinates, with no projection or
// filtering.
constexpr const char* seaFragment = R"(#version 330 core
out vec4 colour;
uniform sampler2D reflection;
void main()
{
    colour = texelFetch(reflection, ivec2(gl_FragCoord.xy), 0);
}
)";

// Compiles one stage. On failure it prints up to 512 bytes of the info log and still returns the
// shader object.
GLuint compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::printf("reference shader: %s\n", log);
    }
    return shader;
}

GLuint link(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint vertexShader = compile(GL_VERTEX_SHADER, vertex);
    const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    // Deleting after linking only flags the shaders; they are freed together with the program.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    return program;
}

// Looks up the four matrix and plane uniforms by name; a program that lacks one gets -1 for it.
template <typename Program> Program locate(GLuint name) {
    Program program;
    program.name = name;
    program.model = glGetUniformLocation(name, "model");
    program.view = glGetUniformLocation(name, "view");
    program.projection = glGetUniformLocation(name, "projection");
    program.clipPlane = glGetUniformLocation(name, "clipPlane");
    return program;
}

// A fan of 30 triangles, as many as a platform's disc has.
void buildDisc(std::vector<Vertex>& vertices, std::vector<unsigned int>& indices) {
    // The loop over i = 0..30 makes 31 rim vertices, and with the centre that gives 32. The last
    // rim vertex repeats the first at angle 2π, so the final triangle closes the ring. The radius
    // is 5, and the UVs map the rim onto the circle inscribed in [0,1].
    constexpr int sides = 30;
    vertices.push_back({glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec2(0.5f)});
    for (int i = 0; i <= sides; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / sides;
        vertices.push_back({glm::vec3(5.0f * std::cos(angle), 0.0f, 5.0f * std::sin(angle)),
                            glm::vec3(0.0f, 1.0f, 0.0f),
                            glm::vec2(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle))});
    }
    for (unsigned int i = 1; i <= sides; ++i) {
        // Triangle i uses centre 0 and rim vertices i+1 and i; for i = 30 that is (0, 31, 30),
        // giving 90 indices in all.
        indices.insert(indices.end(), {0u, i + 1, i});
    }
}

void releaseGeometry(GLuint& vertexArray, GLuint& vertexBuffer, GLuint& elementBuffer) {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &elementBuffer);
}

} // namespace

ReferenceFrame::ReferenceFrame() {
    scene = locate<Program>(link(sceneVertex, sceneFragment));
    depth = locate<Program>(link(depthVertex, depthFragment));
    sky = locate<Program>(link(skyVertex, skyFragment));
    sea = locate<Program>(link(seaVertex, seaFragment));

    // The game's projection, as its camera handed it to the model program.
    glGetUniformfv(game.shaderModel->program, glGetUniformLocation(game.shaderModel->program, "projection"),
                   glm::value_ptr(projection));

    // Uses the game's terrain data as it is; the index count is kept for drawTerrain.
    uploadIndexedVertices(game.terrain->getVertices(), game.terrain->getIndices(), terrain.vertexArray,
                          terrain.vertexBuffer, terrain.elementBuffer);
    terrain.indexCount = static_cast<GLsizei>(game.terrain->getIndices().size());

    std::vector<Vertex> discVertices;
    std::vector<unsigned int> discIndices;
    buildDisc(discVertices, discIndices);
    uploadIndexedVertices(discVertices, discIndices, disc.vertexArray, disc.vertexBuffer, disc.elementBuffer);
    disc.indexCount = static_cast<GLsizei>(discIndices.size());

    std::vector<Vertex> seaVertices;
    for (const glm::vec3& corner : game.water->getVertices()) {
        seaVertices.push_back({corner, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec2(0.0f)});
    }
    // Two triangles over the water's corners. The indices reach 3, so getVertices must yield at
    // least four corners.
    const std::vector<unsigned int> seaIndices{0, 2, 1, 2, 3, 1};
    uploadIndexedVertices(seaVertices, seaIndices, seaQuad.vertexArray, seaQuad.vertexBuffer,
                          seaQuad.elementBuffer);
    seaQuad.indexCount = 6;

    // The sky's own cube of 36 corners.
    glGenVertexArrays(1, &skyArray);
    // The array borrows the skybox's vertex buffer at three floats per corner. Only the array is
    // owned here, so the destructor deletes it but not the buffer.
    glBindVertexArray(skyArray);
    glBindBuffer(GL_ARRAY_BUFFER, game.skybox->getVertexBuffer());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

ReferenceFrame::~ReferenceFrame() {
    for (const Program* program : {&scene, &depth, &sky, &sea}) {
        glDeleteProgram(program->name);
    }
    for (Geometry* geometry : {&terrain, &disc, &seaQuad}) {
        releaseGeometry(geometry->vertexArray, geometry->vertexBuffer, geometry->elementBuffer);
    }
    glDeleteVertexArrays(1, &skyArray);
}

void ReferenceFrame::drawModel(const Program& program, const Model* model, const glm::mat4& placement) const {
    if (model == nullptr) {
        return;
    }
    glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(placement));
    // The culling flag is saved and put back only if it was on, so a caller that turned culling
    // off keeps it off.
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    if (!model->cullFaces) {
        glDisable(GL_CULL_FACE);
    }
    for (const Mesh& mesh : model->meshes) {
        // Only the first texture of a mesh is used; a mesh without textures draws with texture 0.
        glBindTexture(GL_TEXTURE_2D, mesh.textures.empty() ? 0 : mesh.textures.front().id);
        glBindVertexArray(mesh.vertexArray);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
    }
    if (culling) {
        glEnable(GL_CULL_FACE);
    }
}

void ReferenceFrame::drawEntity(const Program& program, const Entity& entity) const {
    drawModel(program, entity.getModel(), entity.getModelMatrix());
}

void ReferenceFrame::drawPlatforms(const Program& program) const {
    // Discs are drawn two-sided, and culling is switched back on afterwards whatever it was
    // before.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(disc.vertexArray);
    for (const MovingPlatform* platform : {game.platformFerry, game.platformLift, game.platformSlide}) {
        if (platform) {
            // Translates to the platform's position, then turns about the world Y axis by its
            // angle, which glm::rotate takes in radians.
            const glm::mat4 placement = glm::rotate(glm::translate(glm::mat4(1.0f), platform->getPosition()),
                                                    platform->getAngle(), glm::vec3(0.0f, 1.0f, 0.0f));
            glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(placement));
            glDrawElements(GL_TRIANGLES, disc.indexCount, GL_UNSIGNED_INT, nullptr);
        }
    }
    glEnable(GL_CULL_FACE);
}

void ReferenceFrame::drawTerrain(const Program& program) const {
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), game.terrain->getPosition());
    glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(placement));
    // Binds the first terrain texture, so the terrain must have at least one.
    glBindTexture(GL_TEXTURE_2D, game.terrain->getTextures()[0]);
    glBindVertexArray(terrain.vertexArray);
    glDrawElements(GL_TRIANGLES, terrain.indexCount, GL_UNSIGNED_INT, nullptr);
}

// The scene walk of a colour pass, in the game's order.
void ReferenceFrame::drawColourPass(GLuint frameBuffer, int width, int height, const glm::mat4& view,
                                    const glm::vec4& clipPlane, bool withSea) {
    // The caller picks the target: 0 is the window's default framebuffer, and any other value is
    // one of the water targets with its own size.
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);

    glUseProgram(scene.name);
    glUniformMatrix4fv(scene.view, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(scene.projection, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform4fv(scene.clipPlane, 1, glm::value_ptr(clipPlane));
    for (const Entity* tree : game.trees) {
        drawEntity(scene, *tree);
    }
    // The hands are drawn with culling off, then culling is turned back on before the body.
    if (game.player) {
        glDisable(GL_CULL_FACE);
        drawEntity(scene, *game.player->getLeftHand());
        drawEntity(scene, *game.player->getRightHand());
        glEnable(GL_CULL_FACE);
        drawEntity(scene, *game.player);
    }
    drawTerrain(scene);

    glUseProgram(sky.name);
    glUniformMatrix4fv(sky.view, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(sky.projection, 1, GL_FALSE, glm::value_ptr(projection));
    // Sky depth is exactly 1.0, so it passes LEQUAL against the cleared depth only where the scene
    // left nothing. LESS is restored for the rest of the pass.
    glDepthFunc(GL_LEQUAL);
    glBindTexture(GL_TEXTURE_CUBE_MAP, game.skybox->getCubeMap());
    glBindVertexArray(skyArray);
    glDrawArrays(GL_TRIANGLES, 0, 36);
    glDepthFunc(GL_LESS);

    glUseProgram(scene.name);
    // The boat appears only once ten coins are collected, the same test the shadow pass uses.
    if (game.boat && game.round.coinsCollected == 10) {
        drawEntity(scene, *game.boat);
    }
    drawPlatforms(scene);
    for (const Entity* coin : game.coins) {
        drawEntity(scene, *coin);
    }
    for (const Eye* eye : game.eyes) {
        drawEntity(scene, *eye);
    }
    for (const Entity* patch : game.grass) {
        drawEntity(scene, *patch);
    }

    // The sea goes last and only on screen. It reads the reflection texture, which the reflection
    // pass of the same run has already filled.
    if (withSea) {
        glUseProgram(sea.name);
        const glm::mat4 placement = glm::translate(glm::mat4(1.0f), game.water->getPosition());
        glUniformMatrix4fv(sea.model, 1, GL_FALSE, glm::value_ptr(placement));
        glUniformMatrix4fv(sea.view, 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(sea.projection, 1, GL_FALSE, glm::value_ptr(projection));
        glBindTexture(GL_TEXTURE_2D, game.waterFrameBuffers->getReflectionTexture());
        glBindVertexArray(seaQuad.vertexArray);
        glDrawElements(GL_TRIANGLES, seaQuad.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // Unbinding leaves the next pass a neutral state.
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

// The casters of the game's shadow pass, front faces culled, into the same map.
void ReferenceFrame::drawShadowPass() {
    ShadowMap& map = *game.shadowMap;
    // Called first, before the map's framebuffer is bound, cleared and redrawn.
    map.forgetKeptDepth();
    glBindFramebuffer(GL_FRAMEBUFFER, map.getFramebuffer());
    glViewport(0, 0, map.getWidth(), map.getHeight());
    glClear(GL_DEPTH_BUFFER_BIT);
    // Front faces are culled while rendering depth; back-face culling is restored at the end.
    glCullFace(GL_FRONT);
    glUseProgram(depth.name);
    glUniformMatrix4fv(depth.view, 1, GL_FALSE, glm::value_ptr(map.getLightSpaceMatrix()));
    // Grass and the sea are not drawn as casters here, and trees come after coins, unlike in the
    // colour walk.
    if (game.player) {
        glDisable(GL_CULL_FACE);
        drawEntity(depth, *game.player->getLeftHand());
        drawEntity(depth, *game.player->getRightHand());
        glEnable(GL_CULL_FACE);
        drawEntity(depth, *game.player);
    }
    drawTerrain(depth);
    if (game.boat && game.round.coinsCollected == 10) {
        drawEntity(depth, *game.boat);
    }
    drawPlatforms(depth);
    for (const Entity* coin : game.coins) {
        drawEntity(depth, *coin);
    }
    for (const Entity* tree : game.trees) {
        drawEntity(depth, *tree);
    }
    for (const Eye* eye : game.eyes) {
        drawEntity(depth, *eye);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Restores back-face culling and the default framebuffer for the passes that follow.
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ReferenceFrame::run() {
    // h is the water height, used by the mirrored camera and by both water clip planes.
    const float h = game.water->getHeight();
    const WaterFrameBuffers& targets = *game.waterFrameBuffers;
    const int targetWidth = targets.getTargetWidth();
    const int targetHeight = targets.getTargetHeight();

    // Both views are built once, before any pass, so every pass sees the same camera.
    const glm::mat4 mirroredView = mirroredCamera(*game.camera, h).viewMatrix();
    const glm::mat4 view = game.camera->viewMatrix();

    // Plane (0,1,0,-h) keeps what lies above the water: with h = 2, a point at y = 3 gives +1 and
    // stays.
    measurePass(FramePass::Reflection, [&] {
        drawColourPass(targets.getReflectionFrameBuffer(), targetWidth, targetHeight, mirroredView,
                       glm::vec4(0.0f, 1.0f, 0.0f, -h), false);
    });
    measurePass(FramePass::Refraction, [&] {
        // Plane (0,-1,0,h+0.05) keeps what lies below h + 0.05. With h = 2, a point at y = 2.03
        // gives 0.02 and is kept, so a thin slab just above the surface stays.
        drawColourPass(targets.getRefractionFrameBuffer(), targetWidth, targetHeight, view,
                       glm::vec4(0.0f, -1.0f, 0.0f, h + 0.05f), false);
    });
    measurePass(FramePass::Shadow, [&] { drawShadowPass(); });
    measurePass(FramePass::Screen, [&] {
        // Plane (0,1,0,10000) clips only below y = -10000, so the screen pass keeps the whole
        // scene and draws it at the game's screen size.
        drawColourPass(0, game.screenWidth, game.screenHeight, view, glm::vec4(0.0f, 1.0f, 0.0f, 10000.0f),
                       true);
    });
    // Presents the window's frame after all four passes.
    game.window->swapBuffers();
}
