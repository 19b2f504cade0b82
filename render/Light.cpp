#include "render/Light.hpp"

#include "app/GameState.hpp"
#include "render/Shader.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <iostream>

namespace {

// The uniform name prefix + member ("spotLights[3].direction") in a buffer on the stack: the
// eyes send their lights every frame, and a frame must not allocate.
class MemberName {
public:
    MemberName(const std::string& prefix, const char* member) {
        std::snprintf(text, sizeof text, "%s%s", prefix.c_str(), member);
    }
    const char* c_str() const { return text; }

private:
    char text[64];
};

// Every value a light sends stays in the programs until the light sends another, so a value
// equal to the member's holds there already. The eyes set their colour every frame.
template <typename T> bool storeChange(T& member, T value) {
    if (game.savings.uniformTable && member == value) {
        return false;
    }
    member = value;
    return true;
}

} // namespace

Light::Light(glm::vec3 position, glm::vec3 ambient, glm::vec3 diffuse, glm::vec3 specular)
    : position(position), ambient(ambient), diffuse(diffuse), specular(specular), shaders(&game.litShaders) {}

void Light::takeIndex(const char* arrayName, int& liveCount, int slots) {
    index = liveCount++;
    uniformPrefix = std::string(arrayName) + std::to_string(index) + "]";
    if (index >= slots) {
        std::cout << "ERROR::LIGHT::" << uniformPrefix << " lies beyond the " << slots
                  << " lights of its kind that the shaders hold: it lights nothing" << std::endl;
    }
}

void Light::upload() {
    for (Shader* shader : *shaders) {
        glUseProgram(shader->program);
        sendMembers(*shader);
        glUseProgram(0);
    }
}

void Light::sendMember(const Shader& shader, const char* member, glm::vec3 value) const {
    glUniform3f(shader.location(MemberName(uniformPrefix, member).c_str()), value.x, value.y, value.z);
}

void Light::sendMember(const Shader& shader, const char* member, float value) const {
    glUniform1f(shader.location(MemberName(uniformPrefix, member).c_str()), value);
}

void Light::sendAttenuation(const Shader& shader) const {
    sendMember(shader, ".constant", constant);
    sendMember(shader, ".linear", linear);
    sendMember(shader, ".quadratic", quadratic);
}

bool Light::changes(glm::vec3& member, glm::vec3 value) {
    return storeChange(member, value);
}

bool Light::changes(float& member, float value) {
    return storeChange(member, value);
}

void Light::uploadMember(const char* member, glm::vec3 value) const {
    for (Shader* shader : *shaders) {
        glUseProgram(shader->program);
        sendMember(*shader, member, value);
        glUseProgram(0);
    }
}

void Light::uploadMember(const char* member, float value) const {
    for (Shader* shader : *shaders) {
        glUseProgram(shader->program);
        sendMember(*shader, member, value);
        glUseProgram(0);
    }
}

void Light::setPosition(glm::vec3 newPosition) {
    if (changes(position, newPosition)) {
        uploadMember(".position", position);
    }
}

void Light::setRotation(glm::vec3) {}

void Light::setAmbient(glm::vec3 colour) {
    if (changes(ambient, colour)) {
        uploadMember(".ambient", ambient);
    }
}

void Light::setDiffuse(glm::vec3 colour) {
    if (changes(diffuse, colour)) {
        uploadMember(".diffuse", diffuse);
    }
}

void Light::setSpecular(glm::vec3 colour) {
    if (changes(specular, colour)) {
        uploadMember(".specular", specular);
    }
}

void Light::setConstant(float term) {
    if (changes(constant, term)) {
        uploadMember(".constant", constant);
    }
}

void Light::setLinear(float term) {
    if (changes(linear, term)) {
        uploadMember(".linear", linear);
    }
}

void Light::setQuadratic(float term) {
    if (changes(quadratic, term)) {
        uploadMember(".quadratic", quadratic);
    }
}

void Light::rotate(glm::vec3, float) {}

void Light::translate(glm::vec3 offset, float factor) {
    setPosition(position + offset * factor);
}

void Light::changeAmbient(glm::vec3 delta, float factor) {
    setAmbient(ambient + delta * factor);
}

void Light::changeDiffuse(glm::vec3 delta, float factor) {
    setDiffuse(diffuse + delta * factor);
}

void Light::changeSpecular(glm::vec3 delta, float factor) {
    setSpecular(specular + delta * factor);
}

void Light::changeConstant(float delta, float factor) {
    setConstant(constant + delta * factor);
}

void Light::changeLinear(float delta, float factor) {
    setLinear(linear + delta * factor);
}

void Light::changeQuadratic(float delta, float factor) {
    setQuadratic(quadratic + delta * factor);
}

glm::vec3 directionFromRotation(glm::vec3 rotation, glm::vec3 baseDirection) {
    glm::mat4 turn = glm::rotate(glm::mat4(1.0f), rotation.z, glm::vec3(0.0f, 0.0f, 1.0f));
    turn = glm::rotate(turn, rotation.y, glm::vec3(0.0f, 1.0f, 0.0f));
    turn = glm::rotate(turn, rotation.x, glm::vec3(1.0f, 0.0f, 0.0f));
    return glm::vec3(turn * glm::vec4(baseDirection, 0.0f));
}
