// The vertex stage of the lit programs: world position for the lights, the light-space position
// for the moon's shadow map, and clip distance 0 against the water's clip plane.
// TRANSLATED_ONLY: the model matrix only moves the mesh (no turn, no uneven scale), so normals
// need no inverse transpose.
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec3 aNormal;
layout (location = 2) in vec2 aTexCoords;

out vec3 FragPos;
out vec3 Normal;
out vec2 TexCoords;
out vec4 FragPosLightSpace;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 lightSpaceMatrix;
uniform vec4 waterClipPlane;

void main()
{
    vec4 worldPos = model * vec4(aPos, 1.0);
    gl_ClipDistance[0] = dot(worldPos, waterClipPlane);
    FragPos = worldPos.xyz;
#ifdef TRANSLATED_ONLY
    Normal = mat3(model) * aNormal;
#else
    // Placements turn and scale each axis (T * R * S, a negative scale mirrors): the inverse
    // transpose of such a matrix is the matrix with each column divided by its squared length,
    // which spares a matrix inverse per vertex.
    mat3 turnAndScale = mat3(model);
    Normal = mat3(turnAndScale[0] / dot(turnAndScale[0], turnAndScale[0]),
                  turnAndScale[1] / dot(turnAndScale[1], turnAndScale[1]),
                  turnAndScale[2] / dot(turnAndScale[2], turnAndScale[2])) * aNormal;
#endif
    TexCoords = aTexCoords;
    FragPosLightSpace = lightSpaceMatrix * worldPos;
    gl_Position = projection * view * worldPos;
}
