// The fragment stage of the lit programs: what the lit vertex stage hands over, and shade(),
// which lights a surface by the moon, the lamps and the eyes' cones.
// UNSHADOWED: the program has no shadow map, and the moon lights it everywhere.
// OUT_OF_SPOT_LIGHTS: what the program draws lies out of reach of every eye's cone.
out vec4 FragColor;

in vec3 FragPos;
in vec3 Normal;
in vec2 TexCoords;

#include "lib/lights.glsl"

uniform vec3 viewPos;

#ifndef UNSHADOWED
#include "lib/moonShadow.glsl"
#endif

// The eyes' cones must read as white pools in the dark, so they hit harder than their
// distance alone would allow.
const float SPOT_GAIN = 1.7;
// The two lamps at the start throw small but clearly coloured pools.
const float LAMP_GAIN = 1.5;
// What a cone hits reads as a white pool even on dark grass: the beam washes colours out
// and lifts the darkest surfaces.
const float BEAM_WHITENING = 0.6;
const float BEAM_FLOOR = 0.12;
// The moon is a little brighter than its light alone, so the island stays readable.
const float MOON_GAIN = 1.3;

// Under the moon colours fade towards a cool grey, as the eye sees them at night; the
// cones and lamps show the true colours.
const vec3 NIGHT_TINT = vec3(0.8, 0.95, 1.25);
const float NIGHT_FADE = 0.55;
const vec3 LUMA = vec3(0.299, 0.587, 0.114);

vec3 moonlit(vec3 albedo)
{
    return MOON_GAIN * mix(albedo, dot(albedo, LUMA) * NIGHT_TINT, NIGHT_FADE);
}

// Array elements no light has written stay zero: they add nothing.
bool unlit(vec3 ambient, vec3 diffuse, vec3 specular)
{
    return dot(ambient + diffuse + specular, vec3(1.0)) <= 0.0;
}

float attenuation(vec3 lightPos, float c, float l, float q)
{
    float d = length(lightPos - FragPos);
    return 1.0 / max(c + l * d + q * d * d, 1e-3);
}

// 1 inside the inner cone, 0 outside the outer one, with a smooth edge between.
float coneFactor(SpotLight light, vec3 toFragment)
{
    float along = length(light.direction);
    if (along <= 0.0)
        return 0.0;
    float theta = dot(toFragment, light.direction / along);
    float edge = max(light.innerAngle - light.outerAngle, 1e-4);
    float t = clamp((theta - light.outerAngle) / edge, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Whether a spot light may add anything here: one that tints everything (ambient) may, one
// without ambient only inside its outer cone. The test is cheap and generous by CONE_MARGIN
// (far more than the rounding of the exact test in coneFactor), so it never drops a lit
// fragment; the exact cone is worked out later for the lights that pass.
const float CONE_MARGIN = 1e-3;

// The index of a light's bit: the exponent of the bit as a float.
int spotIndex(int bit)
{
    return (floatBitsToInt(float(bit)) >> 23) - 127;
}

bool mayReach(SpotLight light)
{
    vec3 toFragment = FragPos - light.position;
    float along = dot(toFragment, light.direction);
    return light.ambient != vec3(0.0) ||
           along >= (light.outerAngle - CONE_MARGIN) * length(toFragment) * length(light.direction);
}

// The spot lights (one bit per element) whose cones cannot reach anything of what is being
// drawn, as the game works it out for each ground chunk and each object: their tests are left
// out, which changes no pixel. 0, as in a program that is never told, tests every light.
uniform int spotLightsOutOfReach;

// n: unit normal facing the viewer, v: unit vector towards the camera. A light adds no direct
// light to a surface turned away from it, and a spot light none outside its cone; on a graphics
// card such pixels skip the rest of that light's work (the moon's shadow taps, the highlights).
// Most pixels lie outside most of the eyes' cones.
vec3 shade(vec3 albedo, vec3 specularColour, vec3 n, vec3 v, float shine)
{
    vec3 colour = vec3(0.0);
    vec3 moonAlbedo = moonlit(albedo);
    vec3 beamAlbedo = mix(albedo, vec3(dot(albedo, LUMA)), BEAM_WHITENING) + BEAM_FLOOR;
    for (int i = 0; i < DIRECTIONAL_LIGHT_SLOTS; ++i) {
        DirectionalLight light = directionalLights[i];
        if (unlit(light.ambient, light.diffuse, light.specular) || length(light.direction) <= 0.0)
            continue;
        vec3 l = normalize(-light.direction);
        float facing = dot(n, l);
        colour += light.ambient * moonAlbedo;
        if (facing < 0.0)
            continue;
#ifdef UNSHADOWED
        const float unshadowed = 1.0;
#else
        float unshadowed = 1.0 - moonShadow(n);
#endif
        vec3 h = normalize(l + v);
        colour += unshadowed * light.diffuse * max(facing, 0.0) * moonAlbedo;
        colour += unshadowed * light.specular * pow(max(dot(n, h), 0.0), shine) * specularColour * step(0.0, facing);
    }
    for (int i = 0; i < POINT_LIGHT_SLOTS; ++i) {
        PointLight light = pointLights[i];
        if (unlit(light.ambient, light.diffuse, light.specular))
            continue;
        vec3 l = normalize(light.position - FragPos);
        float facing = dot(n, l);
        bool lit = facing >= 0.0;
        if (!lit && light.ambient == vec3(0.0))
            continue;
        float a = attenuation(light.position, light.constant, light.linear, light.quadratic);
        colour += a * light.ambient * albedo;
        if (!lit)
            continue;
        vec3 h = normalize(l + v);
        colour += a * LAMP_GAIN * light.diffuse * max(facing, 0.0) * albedo;
        colour += a * light.specular * pow(max(dot(n, h), 0.0), shine) * specularColour * step(0.0, facing);
    }
    // A software renderer shades a block of pixels in lock-step and runs both sides of every
    // branch, so a per-pixel early out saves nothing there; a loop, though, ends once no pixel
    // of the block needs another turn. The full work below therefore runs only for the cones
    // that reach some pixel of the block (usually none or one of the eleven), lowest index
    // first as the lights are summed everywhere else. A program built with OUT_OF_SPOT_LIGHTS
    // draws what no cone can reach, and has none of this work at all.
#ifndef OUT_OF_SPOT_LIGHTS
    int reached = 0;
#ifdef TEST_EVERY_LIGHT
    // Every light at every pixel, as the programs did before they knew the lights' reach; the
    // compiler unrolls this loop, which on a software renderer costs more than the loop below
    // with all eleven lights.
    for (int i = 0; i < SPOT_LIGHT_SLOTS; ++i) {
        if (mayReach(spotLights[i]))
            reached |= 1 << i;
    }
#else
    // The lights that may reach, one turn each, the same for every pixel of the draw.
    int candidates = ((1 << SPOT_LIGHT_SLOTS) - 1) & ~spotLightsOutOfReach;
    while (candidates != 0) {
        int lowest = candidates & -candidates;
        candidates ^= lowest;
        if (mayReach(spotLights[spotIndex(lowest)]))
            reached |= lowest;
    }
#endif
    while (reached != 0) {
        int lowest = reached & -reached;
        reached ^= lowest;
        SpotLight light = spotLights[spotIndex(lowest)];
        if (unlit(light.ambient, light.diffuse, light.specular))
            continue;
        vec3 l = normalize(light.position - FragPos);
        float cone = coneFactor(light, -l) * SPOT_GAIN;
        float facing = dot(n, l);
        bool lit = cone > 0.0 && facing >= 0.0;
        if (!lit && light.ambient == vec3(0.0))
            continue;
        float a = attenuation(light.position, light.constant, light.linear, light.quadratic);
        colour += a * light.ambient * albedo;
        if (!lit)
            continue;
        vec3 h = normalize(l + v);
        colour += a * cone * light.diffuse * max(facing, 0.0) * beamAlbedo;
        colour += a * cone * light.specular * pow(max(dot(n, h), 0.0), shine) * specularColour * step(0.0, facing);
    }
#endif
    return colour;
}
