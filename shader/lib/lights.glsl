// The lights every lit program reads. Elements no light has written stay zero.
struct DirectionalLight {
    vec3 position;
    vec3 direction;
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
};

struct PointLight {
    vec3 position;
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    float constant;
    float linear;
    float quadratic;
};

struct SpotLight {
    vec3 position;
    vec3 direction;
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    float constant;
    float linear;
    float quadratic;
    float innerAngle; // cosines
    float outerAngle;
};

// The build sizes the arrays to the lights the game makes (render/LightSlots.hpp): the moon, the
// two lamps and one spot light per eye. Every element is a light, so no pixel pays for an
// empty one.
uniform DirectionalLight directionalLights[DIRECTIONAL_LIGHT_SLOTS];
uniform PointLight pointLights[POINT_LIGHT_SLOTS];
uniform SpotLight spotLights[SPOT_LIGHT_SLOTS];
