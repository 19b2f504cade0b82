#version 330 core
layout (location = 0) in vec3 aPos;

out vec3 TexCoords;

uniform mat4 view;
uniform mat4 projection;

void main()
{
    TexCoords = aPos;
    // The sky stays centred on the camera and lies on the far plane.
    vec4 position = projection * mat4(mat3(view)) * vec4(aPos, 1.0);
    gl_Position = position.xyww;
    // The sky is never cut by the water clip plane.
    gl_ClipDistance[0] = 1.0;
}
