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

constexpr GLint textureUnits = 5;

void setFloat(GLuint program, const char* name, float value) {
    glUniform1f(glGetUniformLocation(program, name), value);
}

} // namespace

Water::Water(const WaterParameters& parameters)
    : shader_(*game.shaderWater), frameBuffers_(*game.waterFrameBuffers), waveSpeed_(parameters.waveSpeed),
      position_(parameters.position) {
    distortionMap_ = loadTexture("../textures/water/DUDVMap.png");
    normalMap_ = loadTexture("../textures/water/normalMap.png");
    modelMatrix_ = glm::translate(glm::mat4(1.0f), position_);

    const GLuint program = shader_.program;
    distortionMapLocation_ = glGetUniformLocation(program, "DUDVMap");
    normalMapLocation_ = glGetUniformLocation(program, "normalMap");
    reflectionTextureLocation_ = glGetUniformLocation(program, "reflectionTexture");
    refractionTextureLocation_ = glGetUniformLocation(program, "refractionTexture");
    depthTextureLocation_ = glGetUniformLocation(program, "depthTexture");
    moveFactorLocation_ = glGetUniformLocation(program, "moveFactor");

    shader_.use();
    glUniformMatrix4fv(glGetUniformLocation(program, "model"), 1, GL_FALSE, glm::value_ptr(modelMatrix_));
    setFloat(program, "distortionStrength", parameters.distortionStrength);
    setFloat(program, "waveLength", parameters.waveLength);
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
    vertices_ = {{-e[0], 0.0f, -e[1]}, {e[2], 0.0f, -e[3]}, {-e[4], 0.0f, e[5]}, {e[6], 0.0f, e[7]}};

    createPositionArray(vertexArray_, vertexBuffer_,
                        static_cast<GLsizeiptr>(vertices_.size() * sizeof(glm::vec3)), vertices_.data(), 3,
                        GL_STATIC_DRAW);
    glGenBuffers(1, &elementBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(unsigned int)),
                 indices_.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

Water::~Water() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &elementBuffer_);
    glDeleteTextures(1, &distortionMap_);
    glDeleteTextures(1, &normalMap_);
}

unsigned int Water::draw() {
    return drawAs(GL_TRIANGLES);
}

unsigned int Water::drawLines() {
    return drawAs(GL_LINES);
}

unsigned int Water::drawAs(GLenum primitive) {
    moveFactor_ += waveSpeed_ * game.deltaTime;
    moveFactor_ -= std::floor(moveFactor_);

    shader_.use();
    // Sampler location and texture, unit by unit.
    const std::pair<GLint, GLuint> bindings[textureUnits] = {
        {reflectionTextureLocation_, frameBuffers_.reflectionTexture()},
        {refractionTextureLocation_, frameBuffers_.refractionTexture()},
        {depthTextureLocation_, frameBuffers_.refractionDepthTexture()},
        {distortionMapLocation_, distortionMap_},
        {normalMapLocation_, normalMap_},
    };
    for (GLint unit = 0; unit < textureUnits; ++unit) {
        bindTextureUnit(static_cast<std::size_t>(unit), bindings[unit].second);
        glUniform1i(bindings[unit].first, unit);
    }
    glUniform1f(moveFactorLocation_, moveFactor_);

    glBindVertexArray(vertexArray_);
    glDrawElements(primitive, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);

    emptyTextureUnits(textureUnits);
    glActiveTexture(GL_TEXTURE0); // what is drawn after the sea finds unit 0 active
    glUseProgram(0);
    return 2;
}

void setVec4Uniform(const Shader& shader, const char* name, float x, float y, float z, float w) {
    shader.use();
    glUniform4f(glGetUniformLocation(shader.program, name), x, y, z, w);
}
