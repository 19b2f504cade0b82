// The moon's shadow map, read around the fragment's light-space position.
in vec4 FragPosLightSpace;

uniform sampler2D shadowMap;
// The same map on a unit of its own, where the hardware compares and filters its depth: the
// one read per pixel of the lowest quality level.
uniform sampler2DShadow shadowMapCompared;
uniform mat4 lightSpaceMatrix;

// The moon's shadow map covers 200 x 200 units around the player in 4096 x 4096 texels and
// 300 units of depth; one unit along the light is 1/300 of the depth range.
const float SHADOW_BIAS = 0.00015;
const float SHADOW_SLOPE_BIAS = 0.00015;
// Towards the edges of the map's square the shadows fade out instead of ending at a line.
const float SHADOW_EDGE_FADE = 0.05;
// Soft edges: the map is read at sixteen points spread over a disc a few texels of the full
// 4096 x 4096 map wide (about a third of a unit across).
const float SHADOW_SOFTNESS = 3.0;
// In an order where the first four and the first eight are each spread over the whole disc, for
// the quality levels that read fewer of them (the sum of the taps does not depend on the order).
const vec2 SHADOW_TAPS[16] = vec2[](
    vec2(-0.94201624, -0.39906216), vec2(0.97484398, 0.75648379), vec2(0.44323325, -0.97511554),
    vec2(-0.24188840, 0.99706507), vec2(0.94558609, -0.76890725), vec2(-0.91588581, 0.45771432),
    vec2(0.34495938, 0.29387760), vec2(-0.26496911, -0.41893023), vec2(-0.09418410, -0.92938870),
    vec2(-0.81544232, -0.87912464), vec2(-0.38277543, 0.27676845), vec2(0.53742981, -0.47373420),
    vec2(0.79197514, 0.19090188), vec2(-0.81409955, 0.91437590), vec2(0.19984126, 0.78641367),
    vec2(0.14383161, -0.14100790));

// How many of the taps a pixel reads: 16 at full quality, and in a program that is never told.
uniform int moonShadowTaps;
// 1: one compared, linearly filtered read of shadowMapCompared in place of the taps. 0, as in a
// program that is never told, reads the taps.
uniform int moonShadowCompared;

// 1 when the game knows that no caster in the map can shadow anything of what is being drawn:
// the taps are left out, which changes no pixel. 0, as in a program that is never told, reads
// the map.
uniform float moonShadowOutOfReach;

// How much of the moon's direct light the map's casters hold back: 0 lit, 1 in full shadow.
float moonShadow(vec3 n)
{
    // w is 0 while no light-space matrix has been handed over: nothing is shadowed yet.
    if (FragPosLightSpace.w <= 0.0)
        return 0.0;
    vec3 p = FragPosLightSpace.xyz / FragPosLightSpace.w * 0.5 + 0.5;
    // Outside the map's square, and beyond its far plane, nothing is shadowed.
    if (!(all(greaterThanEqual(p, vec3(0.0))) && all(lessThanEqual(p, vec3(1.0)))))
        return 0.0;

    // Depth grows along the third row of the light-space matrix: away from the light.
    vec3 towardsLight = -normalize(vec3(lightSpaceMatrix[0][2], lightSpaceMatrix[1][2], lightSpaceMatrix[2][2]));
    float facing = clamp(abs(dot(n, towardsLight)), 0.1, 1.0);
    float bias = SHADOW_BIAS + SHADOW_SLOPE_BIAS * sqrt(1.0 - facing * facing) / facing;

    // The soft edge keeps its width on the ground (a few texels of the full map) in the smaller
    // maps of the lower quality levels, so the crate's shadow stays as dark and sharp.
    vec2 spread = SHADOW_SOFTNESS / max(vec2(textureSize(shadowMap, 0)), vec2(4096.0));
    float shadowed = 0.0;
    int tapCount = moonShadowTaps > 0 ? min(moonShadowTaps, 16) : 16;
#ifdef TEST_EVERY_LIGHT
    const int taps = 16;
#else
    // Not a constant: the compiler keeps the loop, which costs less than its sixteen copies.
    int taps = moonShadowOutOfReach > 0.5 ? 0 : tapCount;
    // Loops rather than branches: a software renderer runs both sides of a branch, but leaves
    // a loop that no pixel needs.
    int comparedReads = moonShadowCompared > 0 ? min(taps, 1) : 0;
    taps = moonShadowCompared > 0 ? 0 : taps;
    for (int i = 0; i < comparedReads; ++i) {
        // The share of the four nearest texels that lie nearer the light, blended by distance.
        shadowed = float(tapCount) * (1.0 - texture(shadowMapCompared, vec3(p.xy, p.z - bias)));
    }
#endif
    for (int i = 0; i < taps; ++i) {
        float closest = texture(shadowMap, p.xy + SHADOW_TAPS[i] * spread).r;
        // A unit without the map reads 0 everywhere; a real caster never lies at depth 0.
        shadowed += (i < tapCount && closest > 0.0 && p.z - bias > closest) ? 1.0 : 0.0;
    }
    vec2 edge = min(p.xy, 1.0 - p.xy);
    return shadowed / float(tapCount) * smoothstep(0.0, SHADOW_EDGE_FADE, min(edge.x, edge.y));
}
