#version 330 core
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec3 aNormal;
layout (location = 2) in vec2 aTexCoords;

out vec2 TexCoords;

uniform mat4 lightSpaceMatrix;
uniform mat4 model;

void main()
{
    TexCoords = aTexCoords;
    // Clip distance 0 stays enabled for the whole frame; the shadow pass clips nothing.
    gl_ClipDistance[0] = 1.0;
    gl_Position = lightSpaceMatrix * model * vec4(aPos, 1.0);
}
