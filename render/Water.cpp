/*
 * Draws the sea as one flat quad. The constructor loads the two wave maps, caches the sampler and
 * moveFactor uniform locations, and sends every constant uniform once with the program current. It
 * then builds the quad's vertex array with its own element buffer. On each draw, the three water
 * frame-buffer textures and the two wave maps are bound to units 0 to 4, moveFactor is set, and
 * six indices are drawn. The units are then emptied and no program is left current. advanceRipples
 * is the only writer of moveFactor and keeps it in [0, 1).
 */
#include "render/Water.hpp"

#include "app/GameState.hpp"
#include "render/GlState.hpp"
#include "render/Shader.hpp"
#include "render/TextureLoading.hpp"
#include "render/WaterFrameBuffers.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace {

// Reflection, refraction, refraction depth, distortion map and normal map. drawAs binds exactly
// this many, and emptyTextureUnits clears the same count.
constexpr GLint textureUnits = 5;

void setFloat(GLuint program, const char* name, float value) {
    glUniform1f(glGetUniformLocation(program, name), value);
}

} // namespace

// Dereferences game.shaderWater and game.waterFrameBuffers, so both must be created before any
// Water.
Water::Water(const WaterParameters& parameters)
    : shader(*game.shaderWater), frameBuffers(*game.waterFrameBuffers), waveSpeed(parameters.waveSpeed),
      position(parameters.position) {
    distortionMap = loadTexture("../textures/water/DUDVMap.png");
    normalMap = loadTexture("../textures/water/normalMap.png");
    modelMatrix = glm::translate(glm::mat4(1.0f), position);

    const GLuint program = shader.program;
    distortionMapLocation = glGetUniformLocation(program, "DUDVMap");
    normalMapLocation = glGetUniformLocation(program, "normalMap");
    reflectionTextureLocation = glGetUniformLocation(program, "reflectionTexture");
    refractionTextureLocation = glGetUniformLocation(program, "refractionTexture");
    depthTextureLocation = glGetUniformLocation(program, "depthTexture");
    moveFactorLocation = glGetUniformLocation(program, "moveFactor");

    // glUniform calls act on the current program, so it is made current before the constants are
    // sent and released after them.
    shader.use();
    glUniformMatrix4fv(glGetUniformLocation(program, "model"), 1, GL_FALSE, glm::value_ptr(modelMatrix));
    setFloat(program, "distortionStrength", parameters.distortionStrength);
    setFloat(program, "waveLength", parameters.waveLength);
    // The program receives the reciprocal: a bumpDivisor of 4 sends a bumpiness of 0.25.
    setFloat(program, "bumpiness", 1.0f / parameters.bumpDivisor);
    setFloat(program, "shininess", parameters.shininess);
    setFloat(program, "shineDumper", parameters.shineDamper);
    setFloat(program, "distortionRange", parameters.distortionRange);
    setFloat(program, "transparencyRange", parameters.transparencyRange);
    setFloat(program, "specularRange", parameters.specularRange);
    setFloat(program, "halfWaterColorRange", parameters.halfWaterColorRange);
    glUniform3fv(glGetUniformLocation(program, "waterColor"), 1, glm::value_ptr(parameters.colour));
    glUseProgram(0);

    const std::array<float, 8>& e = parameters.cornerExtents;
    // The corners lie at height 0 and the model matrix lifts them to position.y. With all extents
    // 100, the quad is a 200 x 200 square centred on position. The indices {0, 2, 1, 2, 3, 1}
    // split it into two triangles.
    vertices = {{-e[0], 0.0f, -e[1]}, {e[2], 0.0f, -e[3]}, {-e[4], 0.0f, e[5]}, {e[6], 0.0f, e[7]}};

    createPositionArray(vertexArray, vertexBuffer,
                        static_cast<GLsizeiptr>(vertices.size() * sizeof(glm::vec3)), vertices.data(), 3,
                        GL_STATIC_DRAW);
    glGenBuffers(1, &elementBuffer);
    // The element buffer is bound while the quad's vertex array is bound, so the array records it
    // for glDrawElements.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned int)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

Water::~Water() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &elementBuffer);
    glDeleteTextures(1, &distortionMap);
    glDeleteTextures(1, &normalMap);
}

unsigned int Water::draw() {
    return drawAs(GL_TRIANGLES);
}

unsigned int Water::drawLines() {
    return drawAs(GL_LINES);
}

// Example: at moveFactor 0.99, waveSpeed 0.03 and 0.5 seconds, the sum is 1.005, which wraps to
// 0.005. A negative sum such as -0.2 wraps to 0.8.
void Water::advanceRipples(float seconds) {
    moveFactor += waveSpeed * seconds;
    moveFactor -= std::floor(moveFactor);
}

// Returns 2 in both modes. With GL_LINES, the six indices form three segments: 0-2, 1-2 and 3-1.
unsigned int Water::drawAs(GLenum primitive) {
    shader.use();
    // Sampler location and texture, unit by unit.
    const std::pair<GLint, GLuint> bindings[textureUnits] = {
        {reflectionTextureLocation, frameBuffers.getReflectionTexture()},
        {refractionTextureLocation, frameBuffers.getRefractionTexture()},
        {depthTextureLocation, frameBuffers.getRefractionDepthTexture()},
        {distortionMapLocation, distortionMap},
        {normalMapLocation, normalMap},
    };
    for (GLint unit = 0; unit < textureUnits; ++unit) {
        bindTextureUnit(static_cast<std::size_t>(unit), bindings[unit].second);
        // Each sampler uniform is pointed at the unit its texture was just bound to.
        glUniform1i(bindings[unit].first, unit);
    }
    glUniform1f(moveFactorLocation, moveFactor);

    glBindVertexArray(vertexArray);
    glDrawElements(primitive, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);

    emptyTextureUnits(textureUnits);
    glActiveTexture(GL_TEXTURE0); // what is drawn after the sea finds unit 0 active
    glUseProgram(0);
    return 2;
}

// Leaves the program current.
void setVec4Uniform(const Shader& shader, const char* name, float x, float y, float z, float w) {
    shader.use();
    glUniform4f(shader.location(name), x, y, z, w);
}
