#include "render/Skybox.hpp"

#include "app/GameState.hpp"
#include "render/GlState.hpp"
#include "render/Shader.hpp"
#include "render/TextureLoading.hpp"

#include <string>
#include <vector>

namespace {

// The cube's twelve triangles face by face, wound counter-clockwise as seen from inside.
constexpr float cubeVertices[36 * 3] = {
    -1, 1,  -1, -1, -1, -1, 1,  -1, -1, 1,  -1, -1, 1,  1,  -1, -1, 1,  -1, // z = -1
    -1, -1, 1,  -1, -1, -1, -1, 1,  -1, -1, 1,  -1, -1, 1,  1,  -1, -1, 1,  // x = -1
    1,  -1, -1, 1,  -1, 1,  1,  1,  1,  1,  1,  1,  1,  1,  -1, 1,  -1, -1, // x = +1
    -1, -1, 1,  -1, 1,  1,  1,  1,  1,  1,  1,  1,  1,  -1, 1,  -1, -1, 1,  // z = +1
    -1, 1,  -1, 1,  1,  -1, 1,  1,  1,  1,  1,  1,  -1, 1,  1,  -1, 1,  -1, // y = +1
    -1, -1, -1, -1, -1, 1,  1,  -1, -1, 1,  -1, -1, -1, -1, 1,  1,  -1, 1,  // y = -1
};

} // namespace

Skybox::Skybox() {
    createPositionArray(vertexArray, vertexBuffer, sizeof(cubeVertices), cubeVertices, 3, GL_STATIC_DRAW);

    // Cube-map face order: +X, -X, +Y, -Y, +Z, -Z.
    const std::vector<std::string> faces = {
        "../textures/skybox/right.png",  "../textures/skybox/left.png", "../textures/skybox/top.png",
        "../textures/skybox/bottom.png", "../textures/skybox/back.png", "../textures/skybox/front.png",
    };
    cubeMap = loadCubemap(faces);
}

Skybox::~Skybox() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteTextures(1, &cubeMap);
}

unsigned int Skybox::draw() {
    return drawAs(GL_TRIANGLES);
}

unsigned int Skybox::drawLines() {
    return drawAs(GL_LINES);
}

unsigned int Skybox::drawAs(GLenum primitive) {
    // The vertex shader puts the cube on the far plane, where the cleared depth still is
    // wherever nothing else was drawn.
    glDepthFunc(GL_LEQUAL);
    const Shader& shader = *game.shaderCubemap;
    shader.use();
    glBindVertexArray(vertexArray);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(shader.location("skybox"), 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap);
    glDrawArrays(primitive, 0, 36);
    glBindVertexArray(0);
    glDepthFunc(GL_LESS);
    return 12;
}

void Skybox::applyTextureFilter(bool linear) const {
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeMap);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, magnificationFilter(linear));
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}
