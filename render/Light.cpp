/*
 * Lights only store values and set bits in changed; sendLightChanges later writes the marked
 * members out as uniforms. Each light adds itself to a static list when made and removes itself
 * when destroyed. sendLightChanges walks that list and groups lights that share one shader list,
 * so each program is made current once per group. With the uniform-table saving on, setting a
 * member to an equal value marks nothing. Uniform names are built in a fixed stack buffer, so
 * sending allocates nothing.
 */
#include "render/Light.hpp"

#include "app/GameState.hpp"
#include "render/Shader.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace {

// The uniform name prefix + member ("spotLights[3].direction") in a buffer on the stack: the
// eyes send their lights every frame, and a frame must not allocate.
class MemberName {
public:
    // Prefix and member must fit in 63 characters together: snprintf stops there and always ends
    // the text with a null.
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
    // With the saving off, every call marks the member, even for an equal value, so that value is
    // sent again.
    if (game.savings.uniformTable && member == value) {
        return false;
    }
    member = value;
    return true;
}

// Every light made and not yet destroyed, in the order they were made. It grows only when a
// light is made, never while a frame runs.
std::vector<Light*>& liveLights() {
    static std::vector<Light*> lights;
    return lights;
}

} // namespace

Light::Light(glm::vec3 position, glm::vec3 ambient, glm::vec3 diffuse, glm::vec3 specular)
    : position(position), ambient(ambient), diffuse(diffuse), specular(specular), shaders(&game.litShaders) {
    // Lights are appended in construction order, which is the order sendLightChanges visits them.
    liveLights().push_back(this);
}

Light::~Light() {
    std::vector<Light*>& lights = liveLights();
    // Dropping this light's entry keeps sendLightChanges from following a pointer to a destroyed
    // light.
    lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
}

// For example, arrayName "spotLights[" with liveCount 2 gives index 2 and prefix "spotLights[2]",
// and liveCount becomes 3.
void Light::takeIndex(const char* arrayName, int& liveCount, int slots) {
    index = liveCount++;
    uniformPrefix = std::string(arrayName) + std::to_string(index) + "]";
    // The index is taken even past the slots, so later lights of the same kind keep counting
    // beyond them too.
    if (index >= slots) {
        std::cout << "ERROR::LIGHT::" << uniformPrefix << " lies beyond the " << slots
                  << " lights of its kind that the shaders hold: it lights nothing" << std::endl;
    }
}

void Light::sendMembers(const Shader& shader, unsigned int members) const {
    // Each set bit sends one member; members that are not marked cost no uniform lookup.
    if (members & kLightPosition) {
        sendMember(shader, ".position", position);
    }
    if (members & kLightAmbient) {
        sendMember(shader, ".ambient", ambient);
    }
    if (members & kLightDiffuse) {
        sendMember(shader, ".diffuse", diffuse);
    }
    if (members & kLightSpecular) {
        sendMember(shader, ".specular", specular);
    }
    if (members & kLightConstant) {
        sendMember(shader, ".constant", constant);
    }
    if (members & kLightLinear) {
        sendMember(shader, ".linear", linear);
    }
    if (members & kLightQuadratic) {
        sendMember(shader, ".quadratic", quadratic);
    }
}

void Light::sendMember(const Shader& shader, const char* member, glm::vec3 value) const {
    // The location is looked up by name through the Shader on every send.
    glUniform3f(shader.location(MemberName(uniformPrefix, member).c_str()), value.x, value.y, value.z);
}

void Light::sendMember(const Shader& shader, const char* member, float value) const {
    glUniform1f(shader.location(MemberName(uniformPrefix, member).c_str()), value);
}

// Returns whether anything was marked; bits accumulate until sendLightChanges clears them.
bool Light::changes(glm::vec3& member, glm::vec3 value, LightMember bit) {
    if (!storeChange(member, value)) {
        return false;
    }
    changed |= bit;
    return true;
}

bool Light::changes(float& member, float value, LightMember bit) {
    if (!storeChange(member, value)) {
        return false;
    }
    changed |= bit;
    return true;
}

void sendLightChanges() {
    const std::vector<Light*>& lights = liveLights();
    bool sent = false;
    // Lights with no marks are skipped; the first marked light starts a group made of every later
    // light with the same shaders list pointer.
    for (std::size_t first = 0; first < lights.size(); ++first) {
        if (lights[first]->changed == 0) {
            continue;
        }
        // Every changed light from here on that writes into the same programs goes with it.
        const std::vector<Shader*>* programs = lights[first]->shaders;
        // Each program of the group is made current once, then every marked light of the group
        // writes into it. Three marked lights over two programs take two glUseProgram calls and
        // six sendMembers calls.
        for (const Shader* shader : *programs) {
            glUseProgram(shader->program);
            for (std::size_t i = first; i < lights.size(); ++i) {
                if (lights[i]->changed != 0 && lights[i]->shaders == programs) {
                    lights[i]->sendMembers(*shader, lights[i]->changed);
                }
            }
        }
        // The group's marks are cleared only after all its programs are written, so later passes
        // of the outer loop skip these lights.
        for (std::size_t i = first; i < lights.size(); ++i) {
            if (lights[i]->shaders == programs) {
                lights[i]->changed = 0;
            }
        }
        sent = true;
    }
    // Program 0 is set only when some program was made current.
    if (sent) {
        glUseProgram(0);
    }
}

void Light::setPosition(glm::vec3 newPosition) {
    changes(position, newPosition, kLightPosition);
}

// A base light has no direction, so turning it stores nothing and marks nothing.
void Light::setRotation(glm::vec3) {}

void Light::setAmbient(glm::vec3 colour) {
    changes(ambient, colour, kLightAmbient);
}

void Light::setDiffuse(glm::vec3 colour) {
    changes(diffuse, colour, kLightDiffuse);
}

void Light::setSpecular(glm::vec3 colour) {
    changes(specular, colour, kLightSpecular);
}

void Light::setConstant(float term) {
    changes(constant, term, kLightConstant);
}

void Light::setLinear(float term) {
    changes(linear, term, kLightLinear);
}

void Light::setQuadratic(float term) {
    changes(quadratic, term, kLightQuadratic);
}

void Light::rotate(glm::vec3, float) {}

void Light::translate(glm::vec3 offset, float factor) {
    // Each change method adds delta times factor and goes through its setter, so it is marked like
    // a direct set. An offset of (1, 0, 0) with factor 0.5 moves the light half a unit along x.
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
    // The matrix is built as Rz, then Ry, then Rx, so the direction is turned about x first; a w
    // of 0 leaves out any translation.
    glm::mat4 turn = glm::rotate(glm::mat4(1.0f), rotation.z, glm::vec3(0.0f, 0.0f, 1.0f));
    turn = glm::rotate(turn, rotation.y, glm::vec3(0.0f, 1.0f, 0.0f));
    turn = glm::rotate(turn, rotation.x, glm::vec3(1.0f, 0.0f, 0.0f));
    return glm::vec3(turn * glm::vec4(baseDirection, 0.0f));
}
