#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <string>
#include <vector>

class Shader;

// The members a light sends, as the bits of its changed mark.
enum LightMember : unsigned int {
    kLightPosition = 1u << 0,
    kLightAmbient = 1u << 1,
    kLightDiffuse = 1u << 2,
    kLightSpecular = 1u << 3,
    kLightConstant = 1u << 4,
    kLightLinear = 1u << 5,
    kLightQuadratic = 1u << 6,
    kLightDirection = 1u << 7,
    kLightInnerAngle = 1u << 8,
    kLightOuterAngle = 1u << 9,
};

// A light is a record whose only output is uniforms: its values go as one element of its
// kind's uniform array ("pointLights[1].diffuse") into every lit program. Its operations only
// store values and mark the members that changed (all of them when it is made), so the game's
// update may change lights freely; the drawing sends what is marked (sendLightChanges) before
// it draws.
class Light {
public:
    virtual ~Light();
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    virtual void setPosition(glm::vec3 newPosition);
    // Turning has no effect on a light without a direction.
    virtual void setRotation(glm::vec3 degrees);
    virtual void setAmbient(glm::vec3 colour);
    virtual void setDiffuse(glm::vec3 colour);
    virtual void setSpecular(glm::vec3 colour);
    // Attenuation terms, for the kinds that fade with distance.
    virtual void setConstant(float term);
    virtual void setLinear(float term);
    virtual void setQuadratic(float term);
    virtual void rotate(glm::vec3 degrees, float factor);
    virtual void translate(glm::vec3 offset, float factor);
    virtual void changeAmbient(glm::vec3 delta, float factor);
    virtual void changeDiffuse(glm::vec3 delta, float factor);
    virtual void changeSpecular(glm::vec3 delta, float factor);
    virtual void changeConstant(float delta, float factor);
    virtual void changeLinear(float delta, float factor);
    virtual void changeQuadratic(float delta, float factor);

    int index = 0;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f}; // radians about x, y, z
    glm::vec3 ambient{0.0f};
    glm::vec3 diffuse{0.0f};
    glm::vec3 specular{0.0f};
    float constant = 1.0f;
    float linear = 0.0f;
    float quadratic = 0.0f;
    std::vector<Shader*>* shaders;
    std::string uniformPrefix;
    // The members whose values the lit programs do not hold yet (LightMember bits).
    unsigned int changed = 0;

protected:
    // The light joins the live lights that sendLightChanges looks through.
    Light(glm::vec3 position, glm::vec3 ambient, glm::vec3 diffuse, glm::vec3 specular);

    // The element of the kind's array is the number of lights of that kind alive before it. An
    // element beyond the slots the lit programs hold is reported: that light lights nothing.
    void takeIndex(const char* arrayName, int& liveCount, int slots);

    // Writes the marked members into the current program; a kind sends its own members and
    // leaves the shared ones to the base.
    virtual void sendMembers(const Shader& shader, unsigned int members) const;
    void sendMember(const Shader& shader, const char* member, glm::vec3 value) const;
    void sendMember(const Shader& shader, const char* member, float value) const;

    // Store a new value of a member and mark it changed; nothing is marked when the lit
    // programs hold that value already.
    bool changes(glm::vec3& member, glm::vec3 value, LightMember bit);
    bool changes(float& member, float value, LightMember bit);

private:
    friend void sendLightChanges();
};

// Sends every marked member of every live light into each program of its list, making each
// program current once for all the lights that share the list, and clears the marks. Leaves
// program 0 current; the drawing calls it before anything is drawn.
void sendLightChanges();

// Direction of a light turned by rotation (radians): Rz * Ry * Rx applied to the base direction,
// not normalised.
glm::vec3 directionFromRotation(glm::vec3 rotation, glm::vec3 baseDirection);
