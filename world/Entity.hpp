#pragma once

#include <glm/glm.hpp>

class Model;
class Shader;

// A placed object of the island drawn with a shared model: trees, grass, coins, the boat, and
// the base of the player and the eyes. Angles cross this interface in degrees and are kept in
// radians. The setters only store; the world matrix is rebuilt at every draw. Every live entity
// counts in the game's objectsTotal and every draw in its objectsDrawn.
class Entity {
public:
    // Stands on the ground at (x, z): the height comes from the terrain.
    Entity(Model* model, glm::vec3 rotationDegrees, glm::vec3 scale, float x, float z);
    // Placed exactly at position, for objects whose height the caller decides.
    Entity(Model* model, glm::vec3 position, glm::vec3 rotationDegrees, glm::vec3 scale);
    // Virtual so that a player or an eye may be deleted through an entity pointer.
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Both return the model's full triangle count and leave program 0 current.
    virtual unsigned int draw(const Shader& shader);
    virtual unsigned int drawLines(const Shader& shader);
    // Either draw with another model of the same shape in place of its own: the simpler models
    // of the lowest quality level.
    unsigned int drawAs(Model* shown, const Shader& shader, bool lines);
    virtual glm::vec3 getPosition() const;
    virtual glm::vec3 getRotation() const; // degrees
    virtual glm::vec3 getScale() const;
    virtual void setPosition(glm::vec3 newPosition);
    virtual void setRotation(glm::vec3 degrees);
    virtual void setScale(glm::vec3 newScale);
    virtual void translate(glm::vec3 velocity, float factor);
    virtual void rotate(glm::vec3 degreesPerUnit, float factor);
    // Scale never shrinks below 0 through growing.
    virtual void grow(glm::vec3 rate, float factor);

    // modelMatrix = T * Rz * Ry * Rx * S.
    void updateModelMatrix();
    // The shared model and the world matrix of the latest draw, for tools that draw the same
    // scene their own way.
    Model* getModel() const { return model; }
    const glm::mat4& getModelMatrix() const { return modelMatrix; }

protected:
    Model* model;
    glm::mat4 modelMatrix{1.0f};
    glm::vec3 position;
    glm::vec3 rotation; // radians
    glm::vec3 scale;
};
