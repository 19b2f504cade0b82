#version 330 core
#include "lib/litFragment.glsl"

uniform sampler2D backgroundTexture;
uniform sampler2D rTexture;
uniform sampler2D gTexture;
uniform sampler2D bTexture;
uniform sampler2D blendmap;

// The ground textures repeat every 10 units (60 times across the island); a second, coarser
// sample of each breaks up the visible repetition.
const float TILING = 60.0;
const float COARSE_TILING = 60.0 * 0.137;
const float COARSE_WEIGHT = 0.35;

// The lowest quality level reads only the fine tiles (1) and puts each texture's mean colour
// (background, r, g, b) in place of its coarse read; 0, as in a program never told, reads both.
uniform int groundFineReadsOnly;
uniform vec3 groundMeanColours[4];

vec3 ground(sampler2D image, vec2 uv, vec3 meanColour)
{
    vec3 coarse = meanColour;
    // A loop rather than a branch: a software renderer runs both sides of a branch, but leaves
    // a loop that no pixel needs.
    for (int i = groundFineReadsOnly; i < 1; ++i)
        coarse = texture(image, uv * COARSE_TILING).rgb;
    return mix(texture(image, uv * TILING).rgb, coarse, COARSE_WEIGHT);
}

void main()
{
    // Red, green and blue of the blend map select path, dirt and grass; what they leave is sand.
    vec3 blend = texture(blendmap, TexCoords).rgb;
    float backgroundAmount = clamp(1.0 - (blend.r + blend.g + blend.b), 0.0, 1.0);
    vec3 albedo = ground(backgroundTexture, TexCoords, groundMeanColours[0]) * backgroundAmount
                + ground(rTexture, TexCoords, groundMeanColours[1]) * blend.r
                + ground(gTexture, TexCoords, groundMeanColours[2]) * blend.g
                + ground(bTexture, TexCoords, groundMeanColours[3]) * blend.b;

    vec3 v = normalize(viewPos - FragPos);
    vec3 n = normalize(Normal);
    // The ground is matte: no highlights, which also spares their cost on every pixel.
    FragColor = vec4(shade(albedo, vec3(0.0), n, v, 1.0), 1.0);
}
