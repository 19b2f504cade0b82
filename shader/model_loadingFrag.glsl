#version 330 core
#include "lib/litFragment.glsl"

uniform sampler2D texture_diffuse1;
uniform sampler2D texture_specular1;
uniform float hasSpecularTexture;
uniform float shininess;
uniform float transparencyEnabled;

// Surfaces without a specular map keep a faint sheen so that their shape shows at night.
const vec3 PLAIN_SPECULAR = vec3(0.08);
// A faint cool light from the camera keeps the sides turned away from the moon readable.
const vec3 FILL = vec3(0.05, 0.06, 0.09);

void main()
{
    vec4 albedo = texture(texture_diffuse1, TexCoords);
    bool cutOut = transparencyEnabled > 0.5;
    if (cutOut && albedo.a < 0.5)
        discard;

    vec3 specularColour = hasSpecularTexture > 0.5 ? texture(texture_specular1, TexCoords).rgb : PLAIN_SPECULAR;
    vec3 v = normalize(viewPos - FragPos);
    vec3 n = normalize(Normal);
    // Two-sided surfaces such as leaves are lit on the side that faces the camera.
    if (!gl_FrontFacing && dot(n, v) < 0.0)
        n = -n;

    vec3 colour = shade(albedo.rgb, specularColour, n, v, max(shininess, 1.0));
    colour += FILL * max(dot(n, v), 0.0) * albedo.rgb;
    FragColor = vec4(colour, cutOut ? albedo.a : 1.0);
}
