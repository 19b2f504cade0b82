#version 330 core
// The coin program gets no shadow map: the moon lights the coins everywhere.
#define UNSHADOWED
#include "lib/litFragment.glsl"

uniform sampler2D texture_diffuse1;
uniform sampler2D texture_specular1;
uniform float hasSpecularTexture;
uniform float shininess;

// Coins are polished metal: a strong sheen even without a specular map.
const vec3 PLAIN_SPECULAR = vec3(0.6);
// Coins glint in the dark so that they can be found: a faint glow of their own colour and a
// bright rim where the surface turns away from the camera.
const float GLOW = 0.3;
const float RIM = 0.6;

void main()
{
    vec3 albedo = texture(texture_diffuse1, TexCoords).rgb;
    vec3 specularColour = hasSpecularTexture > 0.5 ? texture(texture_specular1, TexCoords).rgb : PLAIN_SPECULAR;
    vec3 v = normalize(viewPos - FragPos);
    vec3 n = normalize(Normal);
    if (!gl_FrontFacing && dot(n, v) < 0.0)
        n = -n;

    vec3 colour = shade(albedo, specularColour, n, v, max(shininess, 1.0));
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    colour += albedo * (GLOW + RIM * rim);
    FragColor = vec4(colour, 1.0);
}
