#version 330 core
out vec4 FragColor;

in vec4 ClipSpace;
in vec2 WaveCoords;
in vec3 ToCamera;

#include "lib/lights.glsl"

uniform sampler2D reflectionTexture;
uniform sampler2D refractionTexture;
uniform sampler2D depthTexture;
uniform sampler2D DUDVMap;
uniform sampler2D normalMap;
uniform float moveFactor;

uniform float distortionStrength;
uniform float bumpiness;
uniform float shininess;
uniform float shineDumper;
uniform float distortionRange;
uniform float transparencyRange;
uniform float specularRange;
uniform float halfWaterColorRange;
uniform vec3 waterColor;

// The camera's near and far planes, to turn stored depths back into distances.
const float NEAR = 0.1;
const float FAR = 300.0;
// A night sea is darker and bluer than what it mirrors.
const float NIGHT_TINT = 0.2;

float distanceFromDepth(float depth)
{
    float z = depth * 2.0 - 1.0;
    return 2.0 * NEAR * FAR / (FAR + NEAR - z * (FAR - NEAR));
}

void main()
{
    vec2 screen = ClipSpace.xy / ClipSpace.w * 0.5 + 0.5;

    // The water the view crosses before it meets the floor. Where nothing lies below (open
    // sea past the island) the water is bottomless.
    float floorDepth = texture(depthTexture, screen).r;
    float waterDepth = floorDepth >= 0.99999
        ? 1e4
        : max(distanceFromDepth(floorDepth) - distanceFromDepth(gl_FragCoord.z), 0.0);

    // The second lookup is displaced by the first, so the ripples wander instead of sliding
    // across the sea in one piece. Shallow water barely distorts.
    vec2 drift = texture(DUDVMap, vec2(WaveCoords.x + moveFactor, WaveCoords.y)).rg * 0.1;
    vec2 rippleCoords = WaveCoords + vec2(drift.x, drift.y + moveFactor);
    vec2 ripple = texture(DUDVMap, rippleCoords).rg * 2.0 - 1.0;
    vec2 distortion = ripple * distortionStrength * clamp(waterDepth / distortionRange, 0.0, 1.0);

    // The mirrored camera saw the world upside down.
    vec2 reflectCoords = clamp(vec2(screen.x, 1.0 - screen.y) + distortion, 0.001, 0.999);
    vec2 refractCoords = clamp(screen + distortion, 0.001, 0.999);
    vec3 reflection = texture(reflectionTexture, reflectCoords).rgb;
    vec3 refraction = texture(refractionTexture, refractCoords).rgb;

    // Deeper water hides the floor behind its own colour, half of it at halfWaterColorRange.
    float murk = waterDepth / (waterDepth + halfWaterColorRange);
    refraction = mix(refraction, waterColor, murk);

    // Looking straight down shows the floor; a glancing view only mirrors the sky.
    vec3 toCamera = normalize(ToCamera);
    float seeThrough = clamp(toCamera.y, 0.0, 1.0);
    vec3 colour = mix(reflection, refraction, seeThrough);
    colour = mix(colour, waterColor, NIGHT_TINT);

    // Moonlight glinting on the ripples. The normal map holds +x in red, +z (down its rows)
    // in green and up in blue.
    vec3 bump = texture(normalMap, rippleCoords).rgb * 2.0 - 1.0;
    vec3 normal = normalize(vec3(bump.r * bumpiness, bump.b, bump.g * bumpiness));
    DirectionalLight moon = directionalLights[0];
    if (length(moon.direction) > 0.0) {
        vec3 reflectedLight = reflect(normalize(moon.direction), normal);
        float glint = pow(max(dot(reflectedLight, toCamera), 0.0), shininess) / shineDumper;
        colour += moon.specular * glint * clamp(waterDepth / specularRange, 0.0, 1.0);
    }

    // The shore fades in over the first transparencyRange of depth.
    FragColor = vec4(colour, clamp(waterDepth / transparencyRange, 0.0, 1.0));
}
