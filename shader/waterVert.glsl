#version 330 core
layout (location = 0) in vec3 aPos;

out vec4 ClipSpace;
out vec2 WaveCoords;
out vec3 ToCamera;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform vec3 viewPos;
uniform float waveLength;

void main()
{
    vec4 worldPos = model * vec4(aPos, 1.0);
    ClipSpace = projection * view * worldPos;
    // The wave maps lie flat on the sea: their columns run along +x, their rows along +z.
    WaveCoords = worldPos.xz / waveLength;
    ToCamera = viewPos - worldPos.xyz;
    // The sea itself is never cut by the water clip plane.
    gl_ClipDistance[0] = 1.0;
    gl_Position = ClipSpace;
}
