/*
 * Places a shared model in the world and draws it. Position, rotation in radians and scale are
 * stored as they are set. Each draw rebuilds the world matrix from them, uploads it as the
 * shader's "model" uniform, draws triangles or lines and returns the model's triangle count.
 * Construction and destruction keep game.statistics.objectsTotal equal to the number of live
 * entities, and each draw adds one to objectsDrawn.
 */
#include "world/Entity.hpp"

#include "app/GameState.hpp"
#include "render/Model.hpp"
#include "render/Shader.hpp"
#include "render/Terrain.hpp"
#include "world/Angles.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

// Uploads the world matrix into the current program, draws and makes program 0 current again.
unsigned int drawPlaced(Model* model, const glm::mat4& modelMatrix, const Shader& shader, bool lines) {
    // glUniformMatrix4fv writes into the current program, so each caller binds shader.program
    // first.
    glUniformMatrix4fv(shader.location("model"), 1, GL_FALSE, glm::value_ptr(modelMatrix));
    unsigned int triangles = 0;
    // With a null model the matrix is still uploaded and the draw still counted, but 0 triangles
    // are returned.
    if (model) {
        if (lines) {
            model->drawLines(shader);
        } else {
            model->draw(shader);
        }
        triangles = model->triangleCount();
    }
    // Whatever was drawn, program 0 is left current, so the next drawer must bind its own program.
    glUseProgram(0);
    return triangles;
}

} // namespace

// The ground height is read once from the Terrain singleton. The entity does not follow later
// changes to the ground.
Entity::Entity(Model* model, glm::vec3 rotationDegrees, glm::vec3 scale, float x, float z)
    : model(model), position(x, Terrain::getInstance()->heightAt(x, z), z),
      rotation(rotationDegrees * kDegreesToRadians), scale(scale) {
    updateModelMatrix();
    ++game.statistics.objectsTotal;
}

Entity::Entity(Model* model, glm::vec3 position, glm::vec3 rotationDegrees, glm::vec3 scale)
    : model(model), position(position), rotation(rotationDegrees * kDegreesToRadians), scale(scale) {
    updateModelMatrix();
    ++game.statistics.objectsTotal;
}

// Copying is deleted, so each increment is matched by exactly one decrement.
Entity::~Entity() {
    --game.statistics.objectsTotal;
}

unsigned int Entity::draw(const Shader& shader) {
    ++game.statistics.objectsDrawn;
    glUseProgram(shader.program);
    // Rebuilt here so that every setter and step since the last draw takes effect. getModelMatrix
    // afterwards returns this draw's matrix.
    updateModelMatrix();
    return drawPlaced(model, modelMatrix, shader, false);
}

unsigned int Entity::drawLines(const Shader& shader) {
    ++game.statistics.objectsDrawn;
    glUseProgram(shader.program);
    updateModelMatrix();
    return drawPlaced(model, modelMatrix, shader, true);
}

unsigned int Entity::drawAs(Model* shown, const Shader& shader, bool lines) {
    ++game.statistics.objectsDrawn;
    glUseProgram(shader.program);
    updateModelMatrix();
    return drawPlaced(shown, modelMatrix, shader, lines);
}

glm::vec3 Entity::getPosition() const {
    return position;
}

glm::vec3 Entity::getRotation() const {
    return rotation * kRadiansToDegrees;
}

glm::vec3 Entity::getScale() const {
    return scale;
}

void Entity::setPosition(glm::vec3 newPosition) {
    position = newPosition;
}

void Entity::setRotation(glm::vec3 degrees) {
    rotation = degrees * kDegreesToRadians;
}

void Entity::setScale(glm::vec3 newScale) {
    scale = newScale;
}

void Entity::translate(glm::vec3 velocity, float factor) {
    position += velocity * factor;
}

void Entity::rotate(glm::vec3 degreesPerUnit, float factor) {
    // With degreesPerUnit (0, 90, 0) and factor 0.5, y gains 45 degrees, about 0.785 radians.
    rotation += degreesPerUnit * factor * kDegreesToRadians;
}

void Entity::grow(glm::vec3 rate, float factor) {
    // The clamp is per component. With a scale of 0.2, a rate of -1 and a factor of 0.5, the
    // result is -0.3, which becomes 0. setScale does not clamp.
    scale = glm::max(scale + rate * factor, glm::vec3(0.0f));
}

void Entity::updateModelMatrix() {
    // Each glm call multiplies on the right, so a vertex is scaled first, then turned about x, y
    // and z, then moved to position.
    modelMatrix = glm::translate(glm::mat4(1.0f), position);
    modelMatrix = glm::rotate(modelMatrix, rotation.z, glm::vec3(0.0f, 0.0f, 1.0f));
    modelMatrix = glm::rotate(modelMatrix, rotation.y, glm::vec3(0.0f, 1.0f, 0.0f));
    modelMatrix = glm::rotate(modelMatrix, rotation.x, glm::vec3(1.0f, 0.0f, 0.0f));
    modelMatrix = glm::scale(modelMatrix, scale);
}
