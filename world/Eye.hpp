#pragma once

#include "render/SpotLight.hpp"
#include "world/Entity.hpp"

#include <glm/glm.hpp>

// A watcher hanging from a tree: an eyeball that carries its own spot light. Moving or turning
// the eye moves or turns the light with it, so the cone on the ground always comes from the
// eyeball and points where it looks. With rotation (0, 0, 0) it looks along +z.
class Eye : public Entity {
public:
    Eye(glm::vec3 position, glm::vec3 rotationDegrees, glm::vec3 scale, glm::vec3 ambient, glm::vec3 diffuse,
        glm::vec3 specular, float constant, float linear, float quadratic, float innerAngle,
        float outerAngle);

    // Each change of the transform reaches the light, which marks what the lit programs must be
    // sent at the next drawing. Scaling only changes the eyeball.
    void setPosition(glm::vec3 newPosition) override;
    void setRotation(glm::vec3 degrees) override;
    void translate(glm::vec3 velocity, float factor) override;
    void rotate(glm::vec3 degreesPerUnit, float factor) override;

    // These only reach the light.
    void changeDirection(glm::vec3 delta, float factor);
    void setDirection(glm::vec3 direction);
    void setAmbient(glm::vec3 colour);
    void setDiffuse(glm::vec3 colour);
    void setSpecular(glm::vec3 colour);
    void setConstant(float term);
    void setLinear(float term);
    void setQuadratic(float term);
    void setInnerAngle(float degrees);
    void setOuterAngle(float degrees);
    void changeAmbient(glm::vec3 delta, float factor);
    void changeDiffuse(glm::vec3 delta, float factor);
    void changeSpecular(glm::vec3 delta, float factor);
    void changeConstant(float delta, float factor);
    void changeLinear(float delta, float factor);
    void changeQuadratic(float delta, float factor);
    void changeInnerAngle(float delta, float factor);
    void changeOuterAngle(float delta, float factor);

    // The cone as the game rules see it: its apex is getPosition(), its axis the light's
    // direction and its half-angle the light's outer angle.
    const SpotLight& getLight() const { return light; }

    // Kept by the game rules: how long the eye has seen the crate in its cone without a break
    // (a hiding crate is not seen), whether a move of the crate would give it away to this eye
    // (true at the last test), and whether this eye caught the crate of the current game.
    float sawCrateFor = 0.0f;
    bool watchesCrate = false;
    bool caughtCrate = false;

private:
    SpotLight light;
};
