#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <string>
#include <vector>

class Shader;

// A light is a record whose only output is uniforms: it writes its values as one element of
// its kind's uniform array ("pointLights[1].diffuse") into every lit program, once when it is
// made and afterwards only the member that changed. Every upload leaves program 0 current, so
// none of these operations may run in the middle of a draw.
class Light {
public:
    virtual ~Light() = default;
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    // Sends every member this kind has.
    virtual void upload();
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

protected:
    Light(glm::vec3 position, glm::vec3 ambient, glm::vec3 diffuse, glm::vec3 specular);

    // The element of the kind's array is the number of lights of that kind alive before it. An
    // element beyond the slots the lit programs hold is reported: that light lights nothing.
    void takeIndex(const char* arrayName, int& liveCount, int slots);

    // Writes all members of this kind into the current program.
    virtual void sendMembers(const Shader& shader) const = 0;
    void sendMember(const Shader& shader, const char* member, glm::vec3 value) const;
    void sendMember(const Shader& shader, const char* member, float value) const;
    void sendAttenuation(const Shader& shader) const;

    // Store a new value of a member; false when the lit programs hold that value already, so
    // that it need not be sent again.
    static bool changes(glm::vec3& member, glm::vec3 value);
    static bool changes(float& member, float value);

    // Writes one member into every lit program.
    void uploadMember(const char* member, glm::vec3 value) const;
    void uploadMember(const char* member, float value) const;
};

// Direction of a light turned by rotation (radians): Rz * Ry * Rx applied to the base direction,
// not normalised.
glm::vec3 directionFromRotation(glm::vec3 rotation, glm::vec3 baseDirection);
